#include "engine/imgui_overlay/ImGuiGuiPass.h"

#include <imgui.h>

#include <string>
#include <string_view>

#include "engine/core/StringUtil.h"
#include "engine/ui/GUILayout.h"
#include "engine/ui/RichText.h"

namespace {
constexpr ImGuiWindowFlags AREA_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
// The font the overlay's atlas is built at.
constexpr float BASE_FONT_SIZE = 14.f;

ImU32 ToImColor(const Color& color) { return ImGui::GetColorU32(ImVec4(color.r, color.g, color.b, color.a)); }

// One line of rich text: its runs side by side, each in its colour.
void RichLine(std::string_view line) {
  bool first = true;
  for (const RichTextRun& run : RichText::Parse(line)) {
    if (!first) ImGui::SameLine(0.f, 0.f);
    first = false;
    if (run.color) ImGui::PushStyleColor(ImGuiCol_Text, ToImColor(*run.color));
    ImGui::TextUnformatted(run.text.c_str());
    if (run.color) ImGui::PopStyleColor();
  }
  // An empty line still takes its height.
  if (first) ImGui::TextUnformatted("");
}

// Colour tags close within a line in the texts drawn here, so lines are drawn one by one.
void DrawRichText(const std::string& text) {
  for (const std::string& line : StringUtil::Split(text, '\n')) RichLine(line);
}

// The text over a dark, rounded backing as large as the text turned out.
void Box(const std::string& text) {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  draw.ChannelsSplit(2);
  draw.ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x + padding.x, ImGui::GetCursorScreenPos().y + padding.y));
  ImGui::BeginGroup();
  DrawRichText(text);
  ImGui::EndGroup();
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  draw.ChannelsSetCurrent(0);
  draw.AddRectFilled(ImVec2(min.x - padding.x, min.y - padding.y), ImVec2(max.x + padding.x, max.y + padding.y),
                     IM_COL32(0, 0, 0, 150), 3.f);
  draw.ChannelsMerge();
  ImGui::Dummy(ImVec2(0.f, padding.y));
}
}  // namespace

void DrawGuiPass(GuiSystem& gui) {
  int area = 0;
  int toggle = 0;
  for (const GuiArea& each : gui.frame()) {
    ImGui::SetNextWindowPos(ImVec2(each.rect.x, each.rect.y));
    ImGui::SetNextWindowSize(ImVec2(each.rect.width, each.rect.height));
    bool hasToggle = false;
    for (const GuiElement& element : each.elements) hasToggle |= element.kind == GuiElement::Kind::toggle;
    ImGui::Begin(("##gui" + std::to_string(area++)).c_str(), nullptr,
                 AREA_FLAGS | (hasToggle ? 0 : ImGuiWindowFlags_NoInputs));
    ImGui::SetWindowFontScale(static_cast<float>(each.fontSize) / BASE_FONT_SIZE);
    // Lines wrap at the area's right edge.
    ImGui::PushTextWrapPos(0.f);
    for (const GuiElement& element : each.elements) {
      switch (element.kind) {
        case GuiElement::Kind::space: ImGui::Dummy(ImVec2(0.f, element.pixels)); break;
        case GuiElement::Kind::label: DrawRichText(element.text); break;
        case GuiElement::Kind::box: Box(element.text); break;
        case GuiElement::Kind::toggle: {
          bool value = element.value;
          const std::string label = RichText::StripTags(element.text) + "##toggle" + std::to_string(toggle);
          if (ImGui::Checkbox(label.c_str(), &value)) gui.ClickToggle(toggle);
          ++toggle;
          break;
        }
      }
    }
    ImGui::PopTextWrapPos();
    ImGui::End();
  }
}
