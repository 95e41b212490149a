#pragma once

class BeforeMenu;

// The start-up scene's screen: the terms panel with its policy, accept and quit buttons, and
// the pulsing loading label.
void BuildStartupCanvas(BeforeMenu& startup);
