#pragma once
#include <functional>

class Engine;

// Frames a second while no target frame rate is set.
inline constexpr int kDefaultFrameRate = 60;

// The application's target frame rate, or the default while none is set.
int TargetFrameRate();

// Drives an engine on the real clock, one frame per 1/frameRate seconds, until `stop`
// returns true or the application asks to quit. The frame rate is asked before each frame;
// the thread sleeps between frames.
void RunMainLoop(Engine& engine, const std::function<bool()>& stop,
                 const std::function<int()>& frameRate = TargetFrameRate);
