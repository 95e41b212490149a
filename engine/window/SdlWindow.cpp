/*
 * Opens the SDL window with its OpenGL context, polls its events and reconciles its size with the
 * Screen values. The private copies of width, height and full screen hold what was last agreed, so
 * a difference from Screen after a poll means that other code asked for a change. Video, window
 * and context are acquired in that order and released in reverse, in the destructor as on the
 * failure paths of Open.
 */
#include "engine/window/SdlWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace {
void LogSdlError(const std::string& what) { Log::Error("[Window] " + what + ": " + SDL_GetError()); }
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogSdlError("no display");
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    LogSdlError("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    LogSdlError("no OpenGL 3.3 core context");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique. From here the object owns both
  // handles and its destructor releases them.
  std::unique_ptr<SdlWindow> opened(new SdlWindow(window, context));
  SDL_StartTextInput();
  return opened;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {
  SDL_GL_MakeCurrent(window_, context_);
  ReadSize();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::ReadSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // The full-screen desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so this test also
  // recognises the mode that Open and ApplyRequestedResolution use.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  // A side of 0 is stored as 1, so code that divides by the width or height still gets a number.
  Screen::width = width_ = w > 0 ? w : 1;
  Screen::height = height_ = h > 0 ? h : 1;
  Screen::fullScreen = fullScreen_ = full;
}

// The mode is switched first, because a size is requested only for a windowed Screen. The closing
// ReadSize replaces the request with what the system granted, so a refused request is not tried
// again on every poll.
void SdlWindow::ApplyRequestedResolution() {
  if (Screen::fullScreen != fullScreen_) {
    if (SDL_SetWindowFullscreen(window_, Screen::fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      LogSdlError("cannot switch full screen");
  }
  if (!Screen::fullScreen && (Screen::width != width_ || Screen::height != height_)) {
    const float scale = pixelScale();
    // Screen counts drawable pixels but SDL sizes windows in its own units: 2560 pixels at scale 2
    // ask for 1280.
    SDL_SetWindowSize(window_, static_cast<int>(Screen::width / scale), static_cast<int>(Screen::height / scale));
  }
  ReadSize();
}

void SdlWindow::PollEvents(const EventListener& visit) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) Application::Quit();
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED))
      ReadSize();
    // Runs after ReadSize, so listeners see the new Screen size during a resize event. They must
    // not add or remove listeners from here, as the live vector is being walked.
    for (const auto& [id, listener] : listeners_) listener(event);
    if (visit) visit(event);
  }
  if (Screen::width != width_ || Screen::height != height_ || Screen::fullScreen != fullScreen_)
    ApplyRequestedResolution();
}

// Ids count up from 1 and are not handed out again, so removing an id twice does nothing the
// second time.
int SdlWindow::AddEventListener(EventListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void SdlWindow::RemoveEventListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// Any positive count becomes an interval of 1. A failure is logged only when sync was wanted.
void SdlWindow::SetSwapInterval(int vSyncCount) {
  if (SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0) != 0 && vSyncCount > 0)
    Log::Warning(std::string("[Window] vertical sync unavailable: ") + SDL_GetError());
}

void SdlWindow::SetRelativeMouseMode(bool relative) { SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE); }

bool SdlWindow::relativeMouseMode() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

// Compares widths alone: 2560 pixels over 1280 units give 2. If either width is 0 the result is 1,
// which keeps callers from dividing by zero.
float SdlWindow::pixelScale() const {
  int points = 0, pixels = 0;
  SDL_GetWindowSize(window_, &points, nullptr);
  SDL_GL_GetDrawableSize(window_, &pixels, nullptr);
  return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.f;
}
