#pragma once
#include <cstdint>

struct UiDrawList;

// A hash of everything a back end turns into pixels: screen size, vertices,
// and per item its kind, colour, clip, texture, text and the drawing
// element's name (not its address), so two runs that draw the same give the
// same value.
std::uint64_t hashDrawList(const UiDrawList& list);
