#pragma once

// ENet is set up once per process, by whichever peer needs it first.
struct EnetRuntime {
  static void Initialise();
};
