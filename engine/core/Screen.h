#pragma once

// The screen of this peer. Headless peers keep a virtual screen of the default size so that
// cameras and UI layout still have pixels to work in; a window backend writes the real size.
struct Screen {
  static inline thread_local int width = 1280;
  static inline thread_local int height = 720;
  static inline thread_local float dpi = 96.f;
  static inline thread_local bool fullScreen = false;
  // The size the window backend was asked to take; it applies it on its next frame.
  static void SetResolution(int w, int h, bool full) {
    width = w > 0 ? w : width;
    height = h > 0 ? h : height;
    fullScreen = full;
  }
};
