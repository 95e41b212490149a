#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

class SdlWindow;

// Dear ImGui drawn over everything else on the window, with the SDL2 and OpenGL 3 backends
// that Debian's libimgui-dev ships compiled. It hears the window's events. It draws the
// game's immediate-mode GUI pass whenever that has something to show, and its own panels
// while visible (F3 shows and hides them). With neither it costs nothing.
class ImGuiOverlay {
 public:
  // The window must outlive the overlay; its GL context must be current.
  explicit ImGuiOverlay(SdlWindow& window);
  ~ImGuiOverlay();
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  static constexpr SDL_Keycode kToggleKey = SDLK_F3;

  // Draws with ImGui calls each frame the overlay shows.
  void AddPanel(std::function<void()> panel) { panels_.push_back(std::move(panel)); }
  bool visible = false;

  // One frame of the panels into the current framebuffer.
  void Render();

 private:
  void OnEvent(const SDL_Event& event);

  SdlWindow& window_;
  int listener_ = 0;
  std::vector<std::function<void()>> panels_;
};
