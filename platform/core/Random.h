#pragma once
// The runtime's random fraction.
#include <functional>

namespace platform {

// A fraction in [0, 1) from a well-seeded generator. One call, one draw.
double Rnd();

// Replaces the source of Rnd (an empty function restores the default). Lets a
// test script the draws of the real window.
void setRandomSource(std::function<double()> source);

} // namespace platform
