#pragma once
#include <string>
#include <string_view>

enum class RuntimePlatform { Phone, Desktop, DedicatedServer };

// What the running program is and where its files live, per peer. The programs set these
// at start-up; tests set them per peer.
struct Application {
  static inline thread_local std::string version = "1.0.0";
  static inline thread_local RuntimePlatform platform = RuntimePlatform::Desktop;
  // Folders without a trailing "/", so game code can append "/editor/".
  static inline thread_local std::string persistentDataPath = ".";
  static inline thread_local std::string dataPath = ".";
  static inline thread_local std::string deviceUniqueIdentifier;
  // -1 runs as fast as the loop allows.
  static inline thread_local int targetFrameRate = -1;
  // Set by Quit; the main loop ends its peer when it sees it.
  static inline thread_local bool quitRequested = false;
  // What the program returns once the loop has ended on a Quit.
  static inline thread_local int exitCode = 0;
  static inline thread_local std::string lastOpenedURL;

  static bool isDedicatedServer() { return platform == RuntimePlatform::DedicatedServer; }
  static bool isMobilePlatform() { return platform == RuntimePlatform::Phone; }
  static void Quit(int code = 0) {
    quitRequested = true;
    exitCode = code;
  }
  // Kept and logged: a dedicated server has no browser to open it in.
  static void OpenURL(std::string_view url);
};
