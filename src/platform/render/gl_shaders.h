#pragma once

// GLSL 3.30 core sources of the GL renderer's programs. Attribute locations
// are fixed in the sources (layout qualifiers), so gl_renderer.cpp binds
// vertex data by number.
namespace gl_shaders {

// Meshes: Standard, Unlit and Grid materials, and the debug view's spheres.
// Attributes: 0 position, 1 normal, 2 uv, 3 tint.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;

// Camera-facing ribbons built on the CPU: line renderers, sparks and the
// debug view's rays. Attributes: 0 position, 1 colour, 2 (along, across).
extern const char* const kLineVertex;
extern const char* const kLineFragment;

// The sky, as one triangle covering the picture. No attributes.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// The largest number of point lights one draw takes.
inline constexpr int kMaxPointLights = 8;

}  // namespace gl_shaders
