#pragma once
#include <functional>

class Engine;

// Drives an engine on the real clock, one frame per 1/frameRate seconds, until `stop`
// returns true or the application asks to quit. The frame rate is asked before each frame.
void RunMainLoop(Engine& engine, const std::function<bool()>& stop, const std::function<int()>& frameRate);
