#pragma once
#include <cstddef>

// The largest single allocation made through operator new since the last reset, so a test
// can show that room was never made for a picture. The replaced operators live in their own
// file so that the compiler never sees both sides of a new and delete at once.
void ResetLargestAllocation();
size_t LargestAllocation();
