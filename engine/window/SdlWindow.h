#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct WindowOptions {
  std::string title = "hedgerow";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
};

// The desktop window and its OpenGL 3.3 core context, current on the thread that opened
// it. It keeps Screen in step both ways: a resize or full-screen switch of the window is
// written to Screen, and a size that game code asked for through Screen::SetResolution is
// applied on the next poll. Closing the window asks the application to quit.
class SdlWindow {
 public:
  // nullptr (and logged) when there is no display or no OpenGL 3.3 core context.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  SDL_GLContext glContext() const { return context_; }

  using EventListener = std::function<void(const SDL_Event&)>;
  // Hears every event after the window has handled its own part of it, in the order added;
  // the id removes it.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);
  // Handles every pending event, hands each to the listeners and then to `visit`, and
  // finally applies any resolution game code asked for.
  void PollEvents(const EventListener& visit = nullptr);
  void SwapBuffers();
  // Swap intervals to wait for: 0 shows frames as fast as they come.
  void SetSwapInterval(int vSyncCount);

  // Hides the pointer and reports only its movement, for looking round with the mouse.
  void SetRelativeMouseMode(bool relative);
  bool relativeMouseMode() const;
  // Drawable pixels per window coordinate: above 1 on high-density screens.
  float pixelScale() const;

 private:
  SdlWindow(SDL_Window* window, SDL_GLContext context);
  void ReadSize();
  void ApplyRequestedResolution();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::vector<std::pair<int, EventListener>> listeners_;
  int nextListener_ = 1;
  // The Screen values last written by or applied to the window.
  int width_ = 0;
  int height_ = 0;
  bool fullScreen_ = false;
};
