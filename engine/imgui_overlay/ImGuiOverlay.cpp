/*
 * Sets up ImGui on the window's GL context, feeds it the window's SDL events and draws at most one
 * ImGui frame per Render call. Two independent things can fill that frame: the game's GUI pass,
 * when its frame has areas, and the panels, while `visible` is set. Events reach ImGui even when
 * nothing is drawn.
 */
#include "engine/imgui_overlay/ImGuiOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>
#include <system_error>

#include "engine/imgui_overlay/ImGuiGuiPass.h"
#include "engine/ui/GUILayout.h"
#include "engine/window/SdlWindow.h"

namespace {
constexpr const char* OVERLAY_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float OVERLAY_FONT_SIZE = 14.f;
}  // namespace

ImGuiOverlay::ImGuiOverlay(SdlWindow& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // No imgui.ini next to the game: the overlay's layout is not worth a file.
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // The game's GUI pass is laid out for a 14-pixel font; ImGui's own is the fallback.
  std::error_code missing;
  // The error_code overload answers false on a failed lookup instead of throwing.
  if (std::filesystem::exists(OVERLAY_FONT, missing)) io.Fonts->AddFontFromFileTTF(OVERLAY_FONT, OVERLAY_FONT_SIZE);
  ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  listener_ = window.AddEventListener([this](const SDL_Event& event) { OnEvent(event); });
}

ImGuiOverlay::~ImGuiOverlay() {
  // The listener captures `this` and calls into the SDL2 backend, so it goes before either is torn
  // down.
  window_.RemoveEventListener(listener_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiOverlay::OnEvent(const SDL_Event& event) {
  // Repeats are skipped, so holding the key down toggles once.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == kToggleKey) visible = !visible;
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiOverlay::Render() {
  GuiSystem* gui = GuiSystem::Find();
  const bool guiPass = gui && !gui->frame().empty();
  if (!visible && !guiPass) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (guiPass) DrawGuiPass(*gui);
  if (visible)
    for (const auto& panel : panels_) panel();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
