#pragma once
#include <cstdint>

struct RenderList;

// A hash of what a frame's render list draws: per camera, light, mesh, line
// and spark emitter its object's name and world matrix and the values the
// renderer reads (colours, sizes, points, sparks), in list order; values
// only, so two runs that draw the same give the same value.
std::uint64_t hashRenderList(const RenderList& list);
