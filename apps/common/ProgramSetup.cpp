/*
 * Works out the data and persistent folders, creates them, and publishes them with a device id
 * through Application. A given home holds both folders; otherwise the program's location and the
 * environment decide. The persistent folder is created before DeviceId runs, since the id is read
 * from and written to a file in it.
 */
#include "apps/common/ProgramSetup.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Application.h"

namespace {
// This installation's device id: made once at random and kept in the persistent folder.
std::string DeviceId(const std::filesystem::path& persistent) {
  const std::filesystem::path file = persistent / "device-id";
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  // A missing, cut or otherwise altered file fails this test and gets a new id.
  if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  std::random_device entropy;
  std::ostringstream text;
  text << std::hex;
  // Eight rounds of four single hex digits give the 32 characters tested above; writing digit by
  // digit keeps the zeros.
  for (int i = 0; i < 8; ++i) text << ((entropy() & 0xF) | 0) << ((entropy() >> 4) & 0xF) << ((entropy() >> 8) & 0xF)
                                   << ((entropy() >> 12) & 0xF);
  id = text.str();
  std::ofstream(file) << id << "\n";
  return id;
}
}  // namespace

std::filesystem::path SetUpProgramPaths(const std::filesystem::path& givenHome, const char* argv0) {
  namespace fs = std::filesystem;
  // Passing an error code keeps the calls that take it from throwing when a folder cannot be
  // resolved or made.
  std::error_code error;
  fs::path home = givenHome;
  fs::path persistent;
  if (home.empty()) {
    home = fs::weakly_canonical(fs::absolute(argv0, error), error).parent_path();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    // An empty variable counts as unset: first XDG_DATA_HOME, then HOME, then a folder beside the
    // program.
    persistent = xdg && *xdg ? fs::path(xdg) / "hedgerow"
                             : (user && *user ? fs::path(user) / ".local/share/hedgerow" : home / "persistent");
  } else {
    home = fs::absolute(home, error);
    persistent = home / "persistent";
  }
  const fs::path data = home / "Data";
  fs::create_directories(data, error);
  fs::create_directories(persistent, error);
  Application::dataPath = data.string();
  Application::persistentDataPath = persistent.string();
  Application::deviceUniqueIdentifier = DeviceId(persistent);
  return persistent / "settings.txt";
}
