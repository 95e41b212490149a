#pragma once

class GuiSystem;

// Draws the frame of the immediate-mode GUI pass with ImGui, inside an ImGui frame: each
// area a borderless window at its place, rich-text colours kept, clicks on toggles reported
// back to the pass.
void DrawGuiPass(GuiSystem& gui);
