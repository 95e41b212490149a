/*
 * Connects an engine to a real window, OpenGL, OpenAL and ImGui, and finishes each frame on
 * screen. Start opens the window and loads GL before the constructor hands backends to the
 * engine's systems; the UI renderer and overlay follow, since they build on those. Present then
 * draws UI and overlay over the scene, takes any due screenshot and swaps. The destructor detaches
 * everything while the window is still alive.
 */
#include "engine/desktop/DesktopPlatform.h"

#include <imgui.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/desktop/DesktopPresenter.h"
#include "engine/gl/FontFace.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gl/GlScreenshot.h"
#include "engine/gl/GlUiRenderer.h"
#include "engine/imgui_overlay/ImGuiOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/openal/OpenAlAudioBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GUILayout.h"
#include "engine/ui/UISystem.h"
#include "engine/window/SdlInputSource.h"

std::unique_ptr<DesktopPlatform> DesktopPlatform::Start(Engine& engine, const DesktopOptions& options) {
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options.window);
  // Failing here leaves the engine's systems untouched, as no backend has been set yet.
  if (!window || !GlContext::Load()) return nullptr;
  std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform(engine, std::move(window)));
  // Needs renderer_, which the constructor has set.
  platform->ui_ = std::make_unique<GlUiRenderer>(platform->renderer_->textures(), FontFace::LoadDefault(options.font));
  platform->overlay_ = std::make_unique<ImGuiOverlay>(*platform->window_);
  platform->AddStatisticsPanel();
  return platform;
}

DesktopPlatform::DesktopPlatform(Engine& engine, std::unique_ptr<SdlWindow> window)
    : engine_(engine), window_(std::move(window)) {
  // The presenter must come after the systems whose render phase it follows.
  RenderSystem& render = RenderSystem::Current();
  // Called for their effect alone, ahead of the presenter's own lookup below.
  UISystem::Current();
  GuiSystem::Current();
  auto backend = std::make_unique<GlRenderBackend>();
  // The render system takes ownership next; this plain pointer stays usable until the destructor
  // replaces the backend.
  renderer_ = backend.get();
  render.SetBackend(std::move(backend));
  AudioSystem::Current().SetBackend(std::make_unique<OpenAlAudioBackend>());
  InputSystem::Current().SetSource(std::make_unique<SdlInputSource>(*window_));
  engine_.System<DesktopPresenter>().platform = this;
  listener_ = window_->AddEventListener([this](const SDL_Event& event) { OnWindowEvent(event); });
}

void DesktopPlatform::OnWindowEvent(const SDL_Event& event) {
  // Held keys send repeats, which would flip the mode back and forth.
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == kMouseLookKey)
    window_->SetRelativeMouseMode(!window_->relativeMouseMode());
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
    window_->SetRelativeMouseMode(false);
}

DesktopPlatform::~DesktopPlatform() {
  // The listener and the presenter both hold this object's address, so they are cut off first.
  window_->RemoveEventListener(listener_);
  engine_.System<DesktopPresenter>().platform = nullptr;
  InputSystem::Current().SetSource(nullptr);
  AudioSystem::Current().SetBackend(nullptr);
  // The overlay's panel reads ui_ and renderer_, so it goes before them; ui_ uses the renderer's
  // textures, so it goes before the backend.
  overlay_.reset();
  ui_.reset();
  // GL objects go while the window's context still exists.
  RenderSystem::Current().SetBackend(nullptr);
}

void DesktopPlatform::AddStatisticsPanel() {
  overlay_->AddPanel([this] {
    const GlRenderBackend::Statistics& s = renderer_->lastFrame();
    ImGui::Begin("Frame");
    // 0.02 seconds shows as 20.00 ms (50 fps); before two frames have been shown the time is 0,
    // and the test avoids dividing by it.
    ImGui::Text("%.2f ms (%.0f fps)", lastFrameSeconds_ * 1000.f,
                lastFrameSeconds_ > 0.f ? 1.f / lastFrameSeconds_ : 0.f);
    ImGui::Text("%d x %d", Screen::width, Screen::height);
    ImGui::Text("cameras %d, draw calls %d, instances %d", s.cameras, s.drawCalls, s.instances);
    ImGui::Text("UI shapes %d", ui_->quadsLastFrame());
    ImGui::End();
  });
}

void DesktopPlatform::RequestScreenshot(std::filesystem::path file, std::function<bool()> ready, float afterSeconds,
                                        std::function<void(bool)> done) {
  // Replaces a request still pending, whose done is then not called.
  screenshot_ = std::make_unique<Screenshot>(
      Screenshot{std::move(file), ScreenshotWait(std::move(ready), afterSeconds), std::move(done)});
}

void DesktopPlatform::Present() {
  renderer_->FinishSceneFrame();
  if (UISystem* ui = UISystem::Find()) ui_->Draw(ui->DrawList());
  overlay_->Render();
  // Runs after the overlay so the picture includes it, and before the swap, after which the back
  // buffer's contents are undefined.
  if (screenshot_ && screenshot_->wait.Frame(Time::unscaledDeltaTime)) {
    // Emptying screenshot_ first lets done request another one without it being overwritten.
    const std::unique_ptr<Screenshot> shot = std::move(screenshot_);
    const bool written = GlScreenshot::WritePng(shot->file);
    if (shot->done) shot->done(written);
  }
  // Starting from -1, this applies the setting on the first frame and afterwards when it changes.
  if (QualitySettings::vSyncCount != vSyncCount_) {
    vSyncCount_ = QualitySettings::vSyncCount;
    window_->SetSwapInterval(vSyncCount_);
  }
  window_->SwapBuffers();
  // The first frame has no predecessor to measure from. Subtracting as doubles before narrowing
  // keeps short intervals precise after a long run.
  if (lastPresent_ >= 0.0) lastFrameSeconds_ = static_cast<float>(Time::realtimeAsDouble - lastPresent_);
  lastPresent_ = Time::realtimeAsDouble;
}
