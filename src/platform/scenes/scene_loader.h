#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/result.h"

class ComponentRegistry;
class GameObject;
class Scene;

// See loadSceneText for what these bound.
inline constexpr std::size_t kMaxSceneObjectDepth = 64;
inline constexpr std::size_t kMaxSceneObjects = 100000;

// What a scene file gives besides its objects.
struct LoadedScene {
    // Objects marked "report": true, in file order; a marked object inside a
    // template is reported in each copy the file itself makes.
    std::vector<Ref<GameObject>> reportedObjects;
};

// Builds the templates and objects a scene file describes into `scene`,
// which must be being built (inside SceneCatalog::build), so that every
// component gets its defaults, then the file's values, then its references,
// before anything wakes.
//
// A scene file:
//   {"materials": {"<name>": <material>, ...},  // shared by name
//    "templates": [ <object>, ... ],           // copied by name, also at run time
//    "objects":   [ <object or instance>, ... ]}
//   <material>: {"shader": "Standard", "_Color": [r, g, b, a],
//                "_Glossiness": 0.5, ...}: the shader, then properties it
//                reads (see ShaderKind and decodeMaterial).
//   <object>:   {"name": "Drone", "tag": "Player", "active": true,
//                "position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z],
//                "report": true,
//                "components": [{"type": "DroneMovement", "enabled": true,
//                                "<field>": <value>, ...,
//                                "fields": {"<field>": <value>}}],
//                "children": [ <object or instance>, ... ]}
//   <instance>: {"template": "Gate", "name": ..., "position": ..., ...}
//                the template's copy; name, tag, active, position, euler,
//                scale and report replace the template's, "components"
//                entries set fields of the copy's first component of that
//                type (or add one), "children" are added after the copy's own.
// A component's fields sit beside "type" and "enabled", or in "fields"
// (which also takes fields named "type", "enabled" or "fields").
// Position, Euler angles (degrees) and scale are local to the parent.
// References: an object path from a scene root ("Track/Gate1"), a path from
// the object holding the field ("./Light", "../Frame", "."), or
// {"template": "Gate"}. Inside a template a reference names an object of the
// same template (relative, or a path starting with the template's name) or
// another template, never a scene object: templates are also copied at run
// time, into scenes that need not have that object.
// Materials ("materials": ["Red"] of a renderer, "skybox": "Dusk" of
// RenderSettings): a name from the file's "materials", whose one Material
// every field naming it shares (template copies included), or a <material>
// written in place, which is that field's alone.
//
// Limits, so that a hostile file is refused instead of exhausting the stack
// or the memory (the loader and the engine's tree walks recurse per level):
//   kMaxSceneObjectDepth levels of objects, a root being the first and a
//   template copy counting with all its levels where it is placed (templates
//   are held to it too);
//   kMaxSceneObjects objects built by one file, templates and every copy the
//   file makes of them included; the message names the template whose copy
//   would pass it.
//
// Refused (nothing of the file is kept by the engine): exceeded limits, a
// number beyond the float range for a float value, malformed JSON
// ("file:line:column: ..."), values of the wrong kind, unknown keys,
// component types, fields, shaders or material properties, missing
// templates or materials and references to missing objects; the message
// names the file (`fileLabel`), the object path and the field.
Result<LoadedScene> loadSceneText(std::string_view text, const std::string& fileLabel, Scene& scene,
                                  const ComponentRegistry& registry);
Result<LoadedScene> loadSceneFile(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry);
