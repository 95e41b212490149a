/*
 * Reads, writes, lists and moves the folders in which maps are kept on disk. A name is checked
 * first as text and then as a canonical path before Named makes a MapFolder of it, while Received
 * and Downloading build theirs from fixed names. Disk reads go through Read, which refuses links
 * and oversized files, and writes through Write, which fills a temporary file and renames it into
 * place. File system calls report through std::error_code, so a failure comes back as false or an
 * empty result and not as an exception.
 */
#include "world/MapFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t MAX_FOLDER_NAME_BYTES = 255;

void Warn(const std::string& what) { Log::Warning("[MapFolder] " + what); }

// Drops a trailing "/" so that parent_path() steps up a real level: the parent of "/data/maps/" is
// "/data/maps", that of "/data/maps" is "/data".
fs::path WithoutTrailingSeparator(fs::path path) {
  return path.has_filename() || !path.has_parent_path() ? path : path.parent_path();
}
}  // namespace

std::string_view MapFolder::FileName(File file) {
  switch (file) {
    case File::map:
      return MAP_FILE;
    case File::heightMap:
      return HEIGHT_MAP_FILE;
    case File::colorMap:
      return COLOR_MAP_FILE;
    case File::thumbnail:
      return THUMBNAIL_FILE;
  }
  return MAP_FILE;
}

fs::path MapFolder::MapsFolder() { return fs::path(GameUtility::EditorMapsPath()); }

bool MapFolder::IsSafeFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > MAX_FOLDER_NAME_BYTES) return false;
  for (char c : name) {
    // As a signed char, a UTF-8 byte such as 0xC3 would be negative, fall below 0x20 and be
    // refused as a control character; unsigned it is 195 and passes.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool MapFolder::IsNewMapName(std::string_view name) {
  // The folder name check must come first: it refuses an empty name, on which back() is undefined.
  return IsSafeFolderName(name) && name.back() != '.' && name.back() != ' ';
}

bool MapFolder::IsTaken(std::string_view name) {
  std::error_code error;
  for (fs::directory_iterator it(MapsFolder(), error), end; !error && it != end; it.increment(error))
    if (StringUtil::EqualsIgnoreCase(it->path().filename().string(), name)) return true;
  return false;
}

std::optional<fs::path> MapFolder::PathOf(std::string_view name) {
  if (!IsSafeFolderName(name)) return std::nullopt;
  std::error_code error;
  // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
  // folder that has not been made yet gets a path too. The trailing separator has to go, or the
  // comparison with parent_path() below would never match.
  const fs::path maps = WithoutTrailingSeparator(fs::weakly_canonical(MapsFolder(), error));
  if (error) return std::nullopt;
  const fs::path folder = WithoutTrailingSeparator(fs::weakly_canonical(maps / fs::path(std::string(name)), error));
  // With maps at "/data/maps", a link in it that leads to "/other/x" resolves to the parent
  // "/other" and gives none.
  if (error || folder.parent_path() != maps) return std::nullopt;
  return folder;
}

std::optional<MapFolder> MapFolder::Named(std::string_view name) {
  auto path = PathOf(name);
  if (!path) return std::nullopt;
  // The name stays as given beside the canonical path; for a link to a sibling folder the two
  // differ.
  return MapFolder(std::string(name), std::move(*path));
}

std::vector<MapFolder> MapFolder::List() {
  std::vector<MapFolder> folders;
  std::error_code error;
  for (fs::directory_iterator it(MapsFolder(), error), end; !error && it != end; it.increment(error)) {
    // Kept apart from `error`, which ends the loop: an entry whose type cannot be read is skipped
    // and the listing goes on.
    std::error_code typeError;
    if (!it->is_directory(typeError)) continue;
    if (auto folder = Named(it->path().filename().string())) folders.push_back(std::move(*folder));
  }
  return folders;
}

// Bypasses PathOf, which accepts only folders directly inside the maps folder. With maps at
// "/data/maps/" this gives "/data/ServerMap"; with the separator left on, it would land inside the
// maps folder.
MapFolder MapFolder::Received() {
  return MapFolder(std::string(RECEIVED_FOLDER),
                   WithoutTrailingSeparator(MapsFolder()).parent_path() / std::string(RECEIVED_FOLDER));
}

MapFolder MapFolder::Downloading() {
  return MapFolder(std::string(DOWNLOADING_FOLDER),
                   WithoutTrailingSeparator(MapsFolder()).parent_path() / std::string(DOWNLOADING_FOLDER));
}

fs::path MapFolder::FilePath(File file) const { return path_ / fs::path(std::string(FileName(file))); }

bool MapFolder::Exists() const {
  std::error_code error;
  return fs::is_directory(path_, error);
}

bool MapFolder::Has(File file) const {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(FilePath(file), error));
}

// The file is opened without following a link, so a map folder cannot hand out a file
// from elsewhere on the device: only a regular file of the folder itself is read.
std::optional<std::vector<uint8_t>> MapFolder::Read(File file) const {
  const fs::path path = FilePath(file);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) {
    Warn("refused " + path.string() + ": " + (fs::is_symlink(status) ? "a link" : "not a regular file"));
    return std::nullopt;
  }
  // The entry can change after the check above, so O_NOFOLLOW makes the open fail on a link and
  // fstat judges the file that was really opened.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened {};
  if (descriptor < 0 || ::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    Warn("cannot read " + path.string() + ": " + std::strerror(errno));
    if (descriptor >= 0) ::close(descriptor);
    return std::nullopt;
  }
  const auto size = static_cast<uintmax_t>(opened.st_size);
  // Tested before the buffer is allocated; a file of exactly 33,554,432 bytes (32 << 20) still
  // passes.
  if (size > MAX_FILE_BYTES) {
    ::close(descriptor);
    Warn("refused " + path.string() + ": " + std::to_string(size) + " bytes is more than a map file holds");
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
    // A read may return fewer bytes than asked, so the loop resumes at `done`. A call interrupted
    // by a signal is repeated; the end of the file or another error stops the loop.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  ::close(descriptor);
  // A file that shrank after fstat ends short and is refused instead of being returned in part.
  if (done != bytes.size()) {
    Warn("cannot read " + path.string());
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> MapFolder::ReadMapText() const {
  const auto bytes = Read(File::map);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<MapFolder::Contents> MapFolder::ReadContents() const {
  auto text = ReadMapText();
  auto heightMap = Read(File::heightMap);
  auto colorMap = Read(File::colorMap);
  // All three files are read before this test, so each refused one logs its own warning.
  if (!text || !heightMap || !colorMap) return std::nullopt;
  return Contents{std::move(*text), std::move(*heightMap), std::move(*colorMap)};
}

std::optional<MapFolder::Contents> MapFolder::Builtin(std::string_view name) {
  const std::string folder = "Editor_Maps/" + std::string(name) + "/";
  auto text = Resources::LoadText(folder + "Map");
  if (!text) return std::nullopt;
  auto picture = [&](const char* file) {
    const auto bytes = Resources::Load(folder + file);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>{};
  };
  return Contents{std::move(*text), picture("HeightMap"), picture("ColorMap")};
}

bool MapFolder::Write(File file, std::span<const uint8_t> bytes) const {
  const fs::path path = FilePath(file);
  std::error_code error;
  fs::create_directories(path_, error);
  if (error) {
    Warn("cannot create " + path_.string() + ": " + error.message());
    return false;
  }
  // The temporary file lies in the same folder, "Map.txt.tmp" for "Map.txt", because a rename
  // replaces its target in one step only within one file system.
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test so that a failure to flush the last bytes shows in the stream's
    // state, as does a file that never opened.
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      Warn("cannot write " + path.string());
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    // Logged before the clean-up, because remove() overwrites `error`.
    Warn("cannot replace " + path.string() + ": " + error.message());
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

bool MapFolder::WriteMapText(std::string_view text) const {
  return Write(File::map, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool MapFolder::Remove() const {
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) {
    Warn("cannot delete " + path_.string() + ": " + error.message());
    return false;
  }
  return true;
}

bool MapFolder::MoveTo(const MapFolder& target) const {
  std::error_code error;
  // A rename would replace an empty folder of that name: a map's folder is never replaced.
  if (fs::exists(target.path_, error) || error) {
    // A failed check also ends here: a target whose state is unknown counts as taken.
    Warn(target.path_.string() + " is there already");
    return false;
  }
  fs::rename(path_, target.path_, error);
  if (error) {
    Warn("cannot move " + path_.string() + " to " + target.path_.string() + ": " + error.message());
    return false;
  }
  return true;
}
