#pragma once
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/desktop/ScreenshotWait.h"
#include "engine/window/SdlWindow.h"

class Engine;
class GlRenderBackend;
class GlUiRenderer;
class ImGuiOverlay;
class OpenAlAudioBackend;

inline constexpr SDL_Keycode kMouseLookKey = SDLK_F2;

struct DesktopOptions {
  WindowOptions window;
  // The labels' font; empty, or a file that does not load, takes a Debian font.
  std::filesystem::path font;
};

// The desktop's real backends on the calling thread's engine: the SDL window and its input,
// OpenGL for the scene and the UI, OpenAL for sound and Dear ImGui for the debug overlay.
// Each frame, once the scene has rendered, the presenter draws the UI and the overlay over
// it and shows the frame. F2 switches mouse look (a hidden pointer that reports only its
// movement), which the window also lets go of when it loses focus. Ending the platform puts
// the null backends back.
class DesktopPlatform {
 public:
  // nullptr (and logged) when no window or GL 3.3 context can be had.
  static std::unique_ptr<DesktopPlatform> Start(Engine& engine, const DesktopOptions& options);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  SdlWindow& window() { return *window_; }
  GlRenderBackend& renderer() { return *renderer_; }
  GlUiRenderer& ui() { return *ui_; }
  ImGuiOverlay& overlay() { return *overlay_; }

  // Writes a PNG of the first frame shown once `ready` has held and `afterSeconds` of game
  // time have passed since (see ScreenshotWait), then tells `done` whether it was written.
  void RequestScreenshot(std::filesystem::path file, std::function<bool()> ready, float afterSeconds,
                         std::function<void(bool)> done);
  // Whether the screenshot asked for is waiting for its `ready` still.
  bool screenshotWaitsForReady() const { return screenshot_ && !screenshot_->wait.counting(); }

  // Called by the presenter each frame after the scene has rendered.
  void Present();
  // Real seconds between the last two frames shown.
  float lastFrameSeconds() const { return lastFrameSeconds_; }

 private:
  DesktopPlatform(Engine& engine, std::unique_ptr<SdlWindow> window);
  void AddStatisticsPanel();
  void OnWindowEvent(const SDL_Event& event);

  Engine& engine_;
  std::unique_ptr<SdlWindow> window_;
  GlRenderBackend* renderer_ = nullptr;
  std::unique_ptr<GlUiRenderer> ui_;
  std::unique_ptr<ImGuiOverlay> overlay_;
  int listener_ = 0;
  struct Screenshot {
    std::filesystem::path file;
    ScreenshotWait wait;
    std::function<void(bool)> done;
  };
  std::unique_ptr<Screenshot> screenshot_;
  double lastPresent_ = -1.0;
  float lastFrameSeconds_ = 0.f;
  // The swap interval in force, following QualitySettings::vSyncCount.
  int vSyncCount_ = -1;
};
