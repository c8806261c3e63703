/*
 * Draws the scene's cameras with OpenGL into an offscreen framebuffer and later copies the picture
 * to the window. render() gathers a RenderList, fits the framebuffer to the window and calls
 * drawCamera() per camera: sky, opaque meshes, then see-through things far to near. The picture
 * waits there, so the UI can draw onto it, until present() resolves it, serves queued screenshots
 * and blits it. Impl holds the GL objects and the current camera's view, which the drawing methods
 * read, so drawCamera() sets that first. The GL objects are released while the window still
 * exists, through its shutdown listener.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/spark_emitter.h"
#include "platform/render/window.h"

namespace {

// One mesh slot per primitive kind. This counts on Quadcopter being the last enumerator: a kind
// placed after it would index past the end of Impl::meshes.
constexpr int kMeshKinds = static_cast<int>(PrimitiveMesh::Quadcopter) + 1;
constexpr int kWantedSamples = 4;

// A linked program with its uniform locations remembered by name. It has no destructor, so copies
// share one GL id and whoever holds the last must delete it; Impl::release() does so for the three
// in use.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    // A name the program does not have gives -1, which is remembered like any other. GL ignores
    // writes to location -1, so setting a uniform the shader does not use does nothing.
    GLint at(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint location = glGetUniformLocation(id, name);
        locations.emplace(name, location);
        return location;
    }
    // The setters write to the program currently in use, not to this one by id, so
    // glUseProgram(id) has to come first.
    void set(const char* name, int v) { glUniform1i(at(name), v); }
    void set(const char* name, float v) { glUniform1f(at(name), v); }
    void set(const char* name, Vector3 v) { glUniform3f(at(name), v.x, v.y, v.z); }
    void set(const char* name, Vector4 v) { glUniform4f(at(name), v.x, v.y, v.z, v.w); }
    void setRgb(const char* name, Color c) { glUniform3f(at(name), c.r, c.g, c.b); }
    void setRgba(const char* name, Color c) { glUniform4f(at(name), c.r, c.g, c.b, c.a); }
    // Sent without transposing, so GL reads the sixteen floats column by column.
    void set(const char* name, const Matrix4& m) { glUniformMatrix4fv(at(name), 1, GL_FALSE, m.m); }
};

// On success the caller owns the shader and must delete it. On failure the driver's log goes into
// the message and the shader is deleted here.
Result<GLuint> compileShader(GLenum kind, const char* source, const char* what) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    glDeleteShader(shader);
    return Result<GLuint>::failure(std::string("The ") + what + " shader does not compile: " + text);
}

Result<Program> linkProgram(const char* vertex, const char* fragment, const char* what) {
    auto vs = compileShader(GL_VERTEX_SHADER, vertex, what);
    if (!vs) return Result<Program>::failure(vs.error());
    auto fs = compileShader(GL_FRAGMENT_SHADER, fragment, what);
    if (!fs) {
        // The vertex shader compiled, so it has to be given back before leaving.
        glDeleteShader(vs.value());
        return Result<Program>::failure(fs.error());
    }
    Program program;
    program.id = glCreateProgram();
    glAttachShader(program.id, vs.value());
    glAttachShader(program.id, fs.value());
    glLinkProgram(program.id);
    // GL keeps a deleted shader alive while it is attached to a program, so both can be let go now
    // and disappear together with the program.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program.id, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program.id, length, nullptr, text.data());
    glDeleteProgram(program.id);
    return Result<Program>::failure(std::string("The ") + what + " program does not link: " + text);
}

// Buffers of one primitive mesh; vao 0 means it has not been built yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// One vertex of a ribbon (lines, sparks, rays).
struct LineVertex {
    Vector3 position;
    Color color;
    // The two must stay next to each other in this order: vertex attribute 2 reads them as one
    // pair of floats. For ribbons, along runs from 0 to 1 and across is +1 on one edge and -1 on
    // the other.
    float along, across;
};

// Lighting of one camera's view.
struct Lighting {
    Vector3 sunDirection;   // towards the light
    // Stays clear when the scene has no directional light, so the sun then adds nothing.
    Color sunColor = Color::clear();
    // The first pointCount entries of the three arrays belong together index by index; the rest
    // stay zero and are not uploaded.
    int pointCount = 0;
    std::array<Vector3, gl_shaders::kMaxPointLights> pointPositions{};
    std::array<Vector3, gl_shaders::kMaxPointLights> pointColors{};
    std::array<float, gl_shaders::kMaxPointLights> pointRanges{};
};

// The strongest channel counts: (0.2, 0.9, 0.1) has brightness 0.9. Alpha plays no part.
float brightness(Color c) { return std::max({c.r, c.g, c.b}); }

// A see-through thing waiting for its turn, far to near.
struct Deferred {
    float key;         // larger = farther
    int order;         // scene order among equal keys
    enum class Kind { Mesh, Line, Sparks } kind;
    // Points to a MeshRenderer, LineRenderer or SparkEmitter, as kind says; the cast in
    // drawCamera() must match. It is borrowed from the RenderList and holds for that one camera
    // pass.
    const void* item;
};

}  // namespace

struct GlRenderer::Impl {
    Window* window = nullptr;
    Log* log = nullptr;
    Engine* engine = nullptr;
    // Present, debug view and shutdown listeners, kept so that the destructor can take them off
    // the window again.
    std::array<int, 3> listenerIds{};

    Program surface, line, sky;
    std::array<GpuMesh, kMeshKinds> meshes{};
    // Shared by lines, sparks and gizmo segments: each upload replaces what the last one left.
    GLuint lineVao = 0, lineVbo = 0;
    // Has no buffers, but a core profile context refuses to draw without a vertex array bound.
    GLuint skyVao = 0;

    // The frame's framebuffer: multisampled (scene), resolved (single sample).
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    int fboWidth = 0, fboHeight = 0;
    // With 1 the scene framebuffer can be read directly and resolveFbo stays 0.
    int samples = 1;
    bool hasFrame = false;    // a frame was drawn since the last present
    // One flag for both reports in render(), so at most one of the two is logged.
    bool hasReportedGlError = false;

    Material defaultSurface{ShaderKind::Standard};
    Material defaultLine{ShaderKind::Line};
    Material defaultSky{ShaderKind::SkyGradient};
    RenderSettings defaultSettings;   // the look of a scene without RenderSettings
    // Vertices of the draw being built, kept between draws to reuse the memory. Each user clears
    // it first.
    std::vector<LineVertex> scratch;

    // The current camera's view.
    Matrix4 viewProjection = Matrix4::identity();
    Vector3 cameraPosition;
    Vector3 cameraForward{0, 0, 1};
    // Also tells appendRibbon() whether ribbons face along the view axis or towards the camera's
    // position.
    bool isOrthographicSort = false;

    void release();
    bool ensureFramebuffer(int width, int height);
    void releaseFramebuffer();
    GpuMesh& mesh(PrimitiveMesh kind);
    Lighting lightingFor(const RenderList& list, Vector3 eye) const;
    void setSurfaceScene(const RenderList& list, const Lighting& lighting);
    void drawSky(const Material& material, const Lighting& lighting);
    void drawMesh(const MeshRenderer& renderer, const Material& material);
    void drawSurface(PrimitiveMesh kind, const Matrix4& model, const Material& material);
    void drawLine(const LineRenderer& renderer);
    void drawSparks(const SparkEmitter& emitter);
    void drawGizmos(const GizmoDrawer& gizmos);
    void uploadLines(const std::vector<LineVertex>& vertices);
    void drawCamera(const Camera& camera, const RenderList& list, int width, int height);
    // Larger means farther. For a camera at the origin looking along +z, the point (3, 0, 4) has
    // key 5 by distance and 4 by depth.
    float sortKey(Vector3 p) const {
        return isOrthographicSort ? Vector3::dot(p - cameraPosition, cameraForward) : Vector3::distance(p, cameraPosition);
    }
    // Appends a camera-facing ribbon through `points` to `out` as a triangle
    // strip: two vertices per point, across = +1 and -1.
    void appendRibbon(std::vector<LineVertex>& out, const std::vector<Vector3>& points,
                      const std::vector<float>& widths, const std::vector<Color>& colors) const;
};

// Needs the window's GL context. Every name goes back to 0, which the glDelete calls ignore, so a
// second call has no effect.
void GlRenderer::Impl::release() {
    releaseFramebuffer();
    for (auto& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m = {};
    }
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineVbo);
    glDeleteVertexArrays(1, &skyVao);
    for (Program* p : {&surface, &line, &sky}) {
        glDeleteProgram(p->id);
        p->id = 0;
    }
    lineVao = lineVbo = skyVao = 0;
}

// Also clears up a half-built framebuffer: parts that were not made yet are still 0 and are
// skipped.
void GlRenderer::Impl::releaseFramebuffer() {
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteFramebuffers(1, &resolveFbo);
    glDeleteRenderbuffers(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteRenderbuffers(1, &resolveColor);
    sceneFbo = resolveFbo = sceneColor = sceneDepth = resolveColor = 0;
    fboWidth = fboHeight = 0;
}

// Makes the framebuffer anew when the size changes, which discards the old picture. Returns false
// with everything released if no variant is complete. It leaves other framebuffers bound, so the
// caller binds the one it wants afterwards.
bool GlRenderer::Impl::ensureFramebuffer(int width, int height) {
    if (sceneFbo && width == fboWidth && height == fboHeight) return true;
    releaseFramebuffer();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Tries multisampling first and then a single sample. A driver that offers 2 samples gets 2,
    // then 1.
    for (int wanted : {std::min(kWantedSamples, static_cast<int>(maxSamples)), 1}) {
        samples = std::max(wanted, 1);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        bool isComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A multisampled picture cannot be read back by glReadPixels or stretched by a blit, so a
        // plain copy target of the same size is needed. It has no depth, as colour is all that
        // gets copied.
        if (isComplete && samples > 1) {
            glGenFramebuffers(1, &resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            glGenRenderbuffers(1, &resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
            // Checks the resolve framebuffer, which is the one bound now; the scene's was checked
            // above.
            isComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (isComplete) {
            fboWidth = width;
            fboHeight = height;
            return true;
        }
        releaseFramebuffer();
        // A first attempt that already used one sample would just be repeated, so the loop stops
        // here.
        if (samples == 1) break;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

// Builds and uploads the mesh on first use and keeps it until release(). The reference points into
// a fixed array, so building other meshes does not move it.
GpuMesh& GlRenderer::Impl::mesh(PrimitiveMesh kind) {
    GpuMesh& m = meshes[static_cast<std::size_t>(kind)];
    if (m.vao) return m;
    const MeshData data = buildPrimitiveMesh(kind);
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    // The vertex array remembers this binding, so it has to be made while m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    // Locations 0 to 3 are position, normal, uv and tint; the surface vertex shader has to declare
    // its inputs at the same numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, tint)));
    // Unbound so that a later element buffer binding does not change this mesh's vertex array.
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return m;
}

// Chooses what lights one view: a single directional light and the point lights nearest the eye.
// Nearness is measured from the camera, not from each object, so the choice is the same for all
// surfaces of the view.
Lighting GlRenderer::Impl::lightingFor(const RenderList& list, Vector3 eye) const {
    Lighting lighting;
    const Light* sun = nullptr;
    std::vector<const Light*> points;
    for (const Light* l : list.lights) {
        if (l->lightType == LightType::Directional) {
            // The brightest directional light wins. The strict comparison leaves the earlier one
            // in place on a tie.
            if (!sun || brightness(l->radiance()) > brightness(sun->radiance())) sun = l;
        } else if (l->range > 0 && l->intensity > 0) {
            // Lights with no range or intensity are left out, so they do not use up one of the
            // limited places.
            points.push_back(l);
        }
    }
    if (sun) {
        lighting.sunDirection = -sun->transform().forward();
        lighting.sunColor = sun->radiance();
    }
    // The nearest ones light the view; ties keep scene order.
    std::stable_sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        return (a->transform().position() - eye).sqrLength() < (b->transform().position() - eye).sqrLength();
    });
    // Lights beyond the shader's array size are dropped, farthest first because of the sort.
    lighting.pointCount = std::min(static_cast<int>(points.size()), gl_shaders::kMaxPointLights);
    for (int i = 0; i < lighting.pointCount; ++i) {
        const Light* l = points[static_cast<std::size_t>(i)];
        Color c = l->radiance();
        lighting.pointPositions[static_cast<std::size_t>(i)] = l->transform().position();
        lighting.pointColors[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
        lighting.pointRanges[static_cast<std::size_t>(i)] = l->range;
    }
    return lighting;
}

// Uploads what stays the same for all surfaces of one view. Uniforms keep their values in the
// program, so drawSurface() adds just the per-object ones; this has to run after the view fields
// are set and before the first mesh.
void GlRenderer::Impl::setSurfaceScene(const RenderList& list, const Lighting& lighting) {
    const RenderSettings& settings = list.settings ? *list.settings : defaultSettings;
    glUseProgram(surface.id);
    surface.set("uViewProjection", viewProjection);
    surface.set("uCameraPosition", cameraPosition);
    surface.setRgb("uAmbientSky", settings.ambientSkyColor);
    surface.setRgb("uAmbientGround", settings.ambientGroundColor);
    surface.set("uSunDirection", lighting.sunDirection);
    surface.setRgb("uSunColor", lighting.sunColor);
    surface.set("uPointCount", lighting.pointCount);
    if (lighting.pointCount > 0) {
        // Uploads the whole array from its first float, which requires Vector3 to be three floats
        // with no padding between elements.
        glUniform3fv(surface.at("uPointPosition[0]"), lighting.pointCount, &lighting.pointPositions[0].x);
        glUniform3fv(surface.at("uPointColor[0]"), lighting.pointCount, &lighting.pointColors[0].x);
        glUniform1fv(surface.at("uPointRange[0]"), lighting.pointCount, lighting.pointRanges.data());
    }
    // Switched-off fog is sent as density 0, and a negative density counts as 0 too.
    surface.set("uFogDensity", settings.fog ? std::max(settings.fogDensity, 0.0f) : 0.0f);
    surface.setRgb("uFogColor", settings.fogColor);
}

void GlRenderer::Impl::drawSky(const Material& material, const Lighting& lighting) {
    // The sky is a backdrop: it covers the picture without testing or writing depth, so whatever
    // is drawn next lies in front. drawCamera() sets the depth test, blending and culling again
    // afterwards.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.id);
    sky.set("uInverseViewProjection", viewProjection.inverse());
    sky.set("uCameraPosition", cameraPosition);
    sky.setRgb("uTopColor", material.getColor("_TopColor"));
    sky.setRgb("uHorizonColor", material.getColor("_HorizonColor"));
    sky.setRgb("uBottomColor", material.getColor("_BottomColor"));
    sky.set("uExponent", material.getFloat("_Exponent"));
    sky.set("uSunDirection", lighting.sunDirection);
    sky.setRgba("uSunColor", material.getColor("_SunColor"));
    sky.set("uSunSize", material.getFloat("_SunSize"));
    glBindVertexArray(skyVao);
    // No vertex attributes are enabled, so the vertex shader has to produce the three corners by
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes come back on here because glClear obeys this mask as well.
    glDepthMask(GL_TRUE);
}

// Draws one mesh with the surface program. Depth, blending and culling are left to the caller,
// which lets opaque meshes, see-through ones and gizmo spheres share it.
void GlRenderer::Impl::drawSurface(PrimitiveMesh kind, const Matrix4& model, const Material& material) {
    GpuMesh& m = mesh(kind);
    glUseProgram(surface.id);
    surface.set("uModel", model);
    // The inverse transpose keeps normals at right angles to the surface under uneven scale; with
    // scale (2, 1, 1) the plain model matrix would tilt them.
    surface.set("uNormalMatrix", model.inverse().transposed());
    // 0 is the ordinary surface, 1 unlit and 2 the grid. A Line material put on a mesh is drawn as
    // unlit.
    int mode = 0;
    if (material.shader() == ShaderKind::Unlit || material.shader() == ShaderKind::Line) mode = 1;
    if (material.shader() == ShaderKind::Grid) mode = 2;
    surface.set("uMode", mode);
    surface.setRgba("uColor", material.color());
    surface.setRgb("uEmission", material.getColor("_EmissionColor"));
    surface.set("uGlossiness", material.getFloat("_Glossiness"));
    if (mode == 2) {
        surface.setRgba("uLineColor", material.getColor("_LineColor"));
        surface.set("uGridSpacing", material.getFloat("_GridSpacing"));
        surface.set("uMajorEvery", material.getFloat("_MajorEvery"));
    }
    // A mirrored object turns its triangles the other way round.
    glFrontFace(model.determinant() < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::Impl::drawMesh(const MeshRenderer& renderer, const Material& material) {
    drawSurface(renderer.mesh, renderer.transform().localToWorldMatrix(), material);
}

// Leaves lineVao bound, so callers can issue their draw call right after it.
void GlRenderer::Impl::uploadLines(const std::vector<LineVertex>& vertices) {
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    // A new store each time: the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)), vertices.data(),
                 GL_STREAM_DRAW);
}

// points, widths and colors must have the same length, as they are read with one index.
void GlRenderer::Impl::appendRibbon(std::vector<LineVertex>& out, const std::vector<Vector3>& points,
                                    const std::vector<float>& widths, const std::vector<Color>& colors) const {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take their direction from both neighbours, end points from the one they
        // have. In (0,0,0), (1,0,0), (1,1,0) the middle tangent is the diagonal of (1,1,0), so the
        // ribbon bends evenly at the corner.
        Vector3 before = points[i > 0 ? i - 1 : i];
        Vector3 after = points[i + 1 < n ? i + 1 : i];
        Vector3 tangent = (after - before).normalized();
        Vector3 toEye = isOrthographicSort ? -cameraForward : (cameraPosition - points[i]).normalized();
        // The ribbon widens at right angles to both the line and the view. That product vanishes
        // when the line runs straight at the eye, hence the fallback to the up axis; a vertical
        // line or coinciding points defeat that as well and take the right axis.
        Vector3 side = Vector3::cross(tangent, toEye).normalized();
        if (side == Vector3::zero()) side = Vector3::cross(tangent, Vector3::up()).normalized();
        if (side == Vector3::zero()) side = Vector3::right();
        Vector3 half = side * (widths[i] * 0.5f);
        // Counted by point, not by length: three points give 0, 0.5 and 1 however far apart they
        // are. A lone point gets 0 instead of a division by zero.
        float along = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        out.push_back({points[i] + half, colors[i], along, 1});
        out.push_back({points[i] - half, colors[i], along, -1});
    }
}

void GlRenderer::Impl::drawLine(const LineRenderer& renderer) {
    std::vector<Vector3> points = renderer.worldPositions();
    // Closing the loop repeats the first point at the end, so the end width and colour arrive back
    // at the start point. Two points have nothing to close.
    if (renderer.loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) return;
    // Width and colour blend by length along the line.
    std::vector<float> along(points.size(), 0);
    // Running length up to each point: points at x = 0, 1 and 4 give 0, 1 and 4, so t below is 0,
    // 0.25 and 1. With widths from 0.2 to 0.6 the middle point is 0.3 wide.
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Vector3::distance(points[i - 1], points[i]);
    const float total = along.back();
    std::vector<float> widths;
    std::vector<Color> colors;
    for (float a : along) {
        // A line whose points all coincide has length 0 and takes its start values throughout.
        float t = total > 0 ? a / total : 0;
        widths.push_back(renderer.startWidth + (renderer.endWidth - renderer.startWidth) * t);
        colors.push_back(Color::lerp(renderer.startColor, renderer.endColor, t));
    }
    scratch.clear();
    appendRibbon(scratch, points, widths, colors);

    const Material& material = renderer.sharedMaterial() ? *renderer.sharedMaterial() : defaultLine;
    glUseProgram(line.id);
    line.set("uViewProjection", viewProjection);
    line.setRgba("uColor", material.color());
    line.set("uPlayerPosition", material.getVector("_PlayerPosition"));
    line.set("uFadeNear", material.getFloat("_FadeNear"));
    line.set("uFadeFar", material.getFloat("_FadeFar"));
    line.set("uSoftEdges", 1);
    // A ribbon's winding depends on which way it runs across the view, so culling would hide some
    // of them. It is turned on again below for the meshes that may follow.
    glDisable(GL_CULL_FACE);
    uploadLines(scratch);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(scratch.size()));
    glEnable(GL_CULL_FACE);
}

// Draws all sparks of one emitter in a single call, each as a short ribbon from its tail to its
// present position.
void GlRenderer::Impl::drawSparks(const SparkEmitter& emitter) {
    if (emitter.sparks().empty()) return;
    const float width = emitter.worldSize();
    scratch.clear();
    std::vector<Vector3> points(2);
    std::vector<float> widths(2, width);
    std::vector<Color> colors(2);
    for (const Spark& s : emitter.sparks()) {
        // The streak is the way covered in streakSeconds: 10 m/s over 0.05 s gives half a metre.
        Vector3 tail = s.position - s.velocity * emitter.streakSeconds;
        // Slow sparks still show as a dot of their width.
        if (Vector3::distance(tail, s.position) < width) {
            Vector3 dir = s.velocity.normalized();
            // A spark at rest has no direction, so its dot is laid along the up axis.
            if (dir == Vector3::zero()) dir = Vector3::up();
            tail = s.position - dir * width;
        }
        points[0] = tail;
        points[1] = s.position;
        Color head = emitter.colorOf(s);
        // Same colour with no alpha, so the streak fades out towards its tail.
        colors[0] = {head.r, head.g, head.b, 0};
        colors[1] = head;
        const std::size_t first = scratch.size();
        appendRibbon(scratch, points, widths, colors);
        // The strip of four as two separate triangles.
        LineVertex a = scratch[first], b = scratch[first + 1], c = scratch[first + 2], d = scratch[first + 3];
        // The four strip vertices are replaced by six. Left as strips in one draw, neighbouring
        // sparks would be joined by stray triangles; b, d, c keeps the second triangle's winding
        // equal to the first's.
        scratch.resize(first);
        scratch.insert(scratch.end(), {a, b, c, b, d, c});
    }
    glUseProgram(line.id);
    line.set("uViewProjection", viewProjection);
    line.setRgba("uColor", Color::white());
    // The program is shared with drawLine(), whose last fade distances would otherwise still apply
    // here.
    line.set("uFadeNear", 0.0f);
    line.set("uFadeFar", 0.0f);
    line.set("uSoftEdges", 1);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);   // sparks glow: they add light
    uploadLines(scratch);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size()));
    // Things later in the far-to-near order expect ordinary blending.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

// Draws with the view and lighting left by the last drawCamera(), so gizmos lie over the last
// camera's picture and need at least one camera to have been drawn.
void GlRenderer::Impl::drawGizmos(const GizmoDrawer& gizmos) {
    // Tested against the scene's depth but not written to it: solid things in front hide a gizmo,
    // while gizmos do not hide each other.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    std::vector<const GizmoDrawer::Sphere*> spheres;
    for (const auto& s : gizmos.spheres()) spheres.push_back(&s);
    // Blending needs the far spheres first, so that the near ones mix over them.
    std::stable_sort(spheres.begin(), spheres.end(),
                     [&](auto* a, auto* b) { return sortKey(a->center) > sortKey(b->center); });
    Material look(ShaderKind::Standard);
    look.setFloat("_Glossiness", 0);
    for (const auto* s : spheres) {
        look.setColor(s->color);
        // Gizmos show their own colour whatever the lights: half of it glows.
        look.setColor("_EmissionColor", s->color * 0.5f);
        // The scale is the diameter, which takes the sphere mesh to be one unit across: radius 0.5
        // gives scale 1.
        drawSurface(PrimitiveMesh::Sphere, Matrix4::trs(s->center, Quaternion::identity(), Vector3::one() * (s->radius * 2)),
                    look);
    }
    if (!gizmos.segments().empty()) {
        scratch.clear();
        for (const auto& seg : gizmos.segments()) {
            // Segments are plain GL lines without width, so across stays 0 at both ends and soft
            // edges are switched off below.
            scratch.push_back({seg.from, seg.color, 0, 0});
            scratch.push_back({seg.to, seg.color, 1, 0});
        }
        glUseProgram(line.id);
        line.set("uViewProjection", viewProjection);
        line.setRgba("uColor", Color::white());
        line.set("uFadeNear", 0.0f);
        line.set("uFadeFar", 0.0f);
        line.set("uSoftEdges", 0);
        uploadLines(scratch);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scratch.size()));
    }
    // Put back because the clears at the start of a frame need depth writes.
    glDepthMask(GL_TRUE);
}

// Draws one camera's view over whatever the framebuffer holds. The view fields are set first,
// since sorting, ribbons, the sky and the surface uniforms all read them.
void GlRenderer::Impl::drawCamera(const Camera& camera, const RenderList& list, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
    cameraPosition = camera.transform().position();
    cameraForward = camera.transform().forward();
    // Default follows the projection: by depth for an orthographic camera, by distance for a
    // perspective one.
    isOrthographicSort = camera.transparencySortMode == TransparencySortMode::Orthographic ||
                         (camera.transparencySortMode == TransparencySortMode::Default && camera.orthographic);
    const Lighting lighting = lightingFor(list, cameraPosition);

    const Material* skyMaterial = nullptr;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // Without a skybox in the settings the built-in gradient is used. A skybox material of
            // another shader kind cannot be drawn as a sky, so the background colour fills in for
            // it.
            const Material* chosen = list.settings && list.settings->skybox ? list.settings->skybox.get() : &defaultSky;
            glClear(GL_DEPTH_BUFFER_BIT);
            if (chosen->shader() == ShaderKind::SkyGradient) {
                skyMaterial = chosen;
            } else {
                Color c = camera.backgroundColor;
                glClearColor(c.r, c.g, c.b, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    if (skyMaterial) drawSky(*skyMaterial, lighting);

    setSurfaceScene(list, lighting);
    // Set in full rather than assumed: the sky pass and the previous camera leave other values
    // behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    std::vector<Deferred> later;
    // Counts the see-through things as they are collected: meshes, then lines, then sparks. It
    // settles the order of equal keys.
    int order = 0;
    for (const MeshRenderer* m : list.meshes) {
        const Material& material = m->sharedMaterial() ? *m->sharedMaterial() : defaultSurface;
        if (material.isTransparent())
            later.push_back({sortKey(m->transform().position()), order++, Deferred::Kind::Mesh, m});
        else
            drawMesh(*m, material);
    }
    for (const LineRenderer* l : list.lines) {
        std::vector<Vector3> points = l->worldPositions();
        if (points.size() < 2) continue;
        // A line is sorted as a whole by the average of its points: (0,0,2) and (0,0,6) put it at
        // z = 4, even where parts of it pass in front of something nearer.
        Vector3 centre;
        for (Vector3 p : points) centre += p;
        later.push_back({sortKey(centre / static_cast<float>(points.size())), order++, Deferred::Kind::Line, l});
    }
    for (const SparkEmitter* e : list.sparkEmitters)
        if (!e->sparks().empty()) later.push_back({sortKey(e->transform().position()), order++, Deferred::Kind::Sparks, e});
    // Farthest first. std::sort does not keep ties in place, but order differs for each entry, so
    // the result is the same from frame to frame.
    std::sort(later.begin(), later.end(),
              [](const Deferred& a, const Deferred& b) { return a.key != b.key ? a.key > b.key : a.order < b.order; });

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are still hidden by opaque ones, but do not write depth, so one cannot
    // blot out another behind it.
    glDepthMask(GL_FALSE);
    for (const Deferred& d : later) {
        switch (d.kind) {
            case Deferred::Kind::Mesh: {
                auto* m = static_cast<const MeshRenderer*>(d.item);
                // The material is used without a null check: meshes are put off for being
                // transparent, and one without a material was judged by defaultSurface, which
                // therefore has to stay opaque.
                drawMesh(*m, *m->sharedMaterial());
                break;
            }
            case Deferred::Kind::Line: drawLine(*static_cast<const LineRenderer*>(d.item)); break;
            case Deferred::Kind::Sparks: drawSparks(*static_cast<const SparkEmitter*>(d.item)); break;
        }
    }
    // Without this the next camera's depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ------------------------------------------------------------------ service

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(Window& window, Log& log) {
    using R = Result<std::unique_ptr<GlRenderer>>;
    // The window's GL context has to be current from here on. Programs do not delete themselves,
    // so each failure below gives back the ones already linked.
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    impl->log = &log;
    auto surface = linkProgram(gl_shaders::kSurfaceVertex, gl_shaders::kSurfaceFragment, "surface");
    if (!surface) return R::failure(surface.error());
    auto line = linkProgram(gl_shaders::kLineVertex, gl_shaders::kLineFragment, "line");
    if (!line) {
        glDeleteProgram(surface.value().id);
        return R::failure(line.error());
    }
    auto sky = linkProgram(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky");
    if (!sky) {
        glDeleteProgram(surface.value().id);
        glDeleteProgram(line.value().id);
        return R::failure(sky.error());
    }
    impl->surface = std::move(surface).value();
    impl->line = std::move(line).value();
    impl->sky = std::move(sky).value();

    glGenVertexArrays(1, &impl->skyVao);
    glGenVertexArrays(1, &impl->lineVao);
    glBindVertexArray(impl->lineVao);
    glGenBuffers(1, &impl->lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, impl->lineVbo);
    // The layout is recorded in lineVao once. uploadLines() later replaces the contents of the
    // same buffer, so the attribute pointers stay valid.
    const auto stride = static_cast<GLsizei>(sizeof(LineVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(LineVertex, along)));
    glBindVertexArray(0);

    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
    GlRenderer* self = renderer.get();
    Impl& i = *self->m_impl;
    // The listeners hold a plain pointer to the renderer. Moving the unique_ptr does not move the
    // object, and the destructor removes them before it goes away.
    i.listenerIds[0] = window.addPresentListener([self] { self->present(); });
    i.listenerIds[1] = window.addDebugViewListener([self] { self->toggleDebugView(); });
    i.listenerIds[2] = window.addShutdownListener([self] {
        // The last moment the GL objects can be deleted. Clearing the window then tells render()
        // to draw nothing and the destructor to leave the window alone.
        self->m_impl->release();
        self->m_impl->window = nullptr;
    });
    return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

GlRenderer::~GlRenderer() {
    if (!m_impl->window) return;   // the window went first and took the GL objects with it
    for (int id : m_impl->listenerIds) m_impl->window->removeListener(id);
    m_impl->release();
}

// Once the window has shut down, release() has zeroed the framebuffer size, so this gives 0.
int GlRenderer::screenWidth() const { return m_impl->window ? m_impl->window->drawableWidth() : m_impl->fboWidth; }

int GlRenderer::screenHeight() const { return m_impl->window ? m_impl->window->drawableHeight() : m_impl->fboHeight; }

int GlRenderer::sampleCount() const { return m_impl->samples; }

Status GlRenderer::saveScreenshot(const std::filesystem::path& path, int scale, ScreenshotDone done) {
    // Just queues the request; the file is written in present(), when the UI has been drawn as
    // well.
    return queueScreenshot(path, scale, std::move(done));
}

void GlRenderer::render(Engine& engine) {
    Impl& i = *m_impl;
    i.engine = &engine;
    RenderList list = beginFrame(engine);
    if (!i.window) return;
    // A window may report a size of 0, for which no framebuffer can be made, so one pixel is the
    // least.
    const int width = std::max(i.window->drawableWidth(), 1);
    const int height = std::max(i.window->drawableHeight(), 1);
    // Logged once, but tried again each frame, so drawing resumes if a later size works. Until
    // then sceneFbo is 0 and present() has nothing to show.
    if (!i.ensureFramebuffer(width, height)) {
        if (!i.hasReportedGlError) engine.log().error("Cannot make the frame's framebuffer; nothing is drawn");
        i.hasReportedGlError = true;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, i.sceneFbo);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so they are opened before clearing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Starts from opaque black, so a first camera that clears no colour does not show the last
    // frame.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const Camera* camera : list.cameras) i.drawCamera(*camera, list, width, height);
    if (isDebugViewEnabled() && !list.cameras.empty()) i.drawGizmos(gizmos());

    // The state the next service (the UI) finds: our framebuffer, the whole
    // picture, nothing enabled that would clip or blend its drawing.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    i.hasFrame = true;

    // An error left by earlier GL calls would turn up here too, as GL keeps it until it is asked.
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !i.hasReportedGlError) {
        i.hasReportedGlError = true;
        engine.log().error("OpenGL reported error " + std::to_string(error) + " while drawing (reported once)");
    }
}

void GlRenderer::present() {
    Impl& i = *m_impl;
    // Without a new frame since the last call, or after release(), nothing is copied.
    if (!i.hasFrame || !i.sceneFbo) return;
    i.hasFrame = false;
    GLuint shown = i.sceneFbo;
    if (i.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, i.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, i.resolveFbo);
        // A multisampled blit needs source and target of equal size, so this step resolves without
        // scaling; the final blit does any stretching.
        glBlitFramebuffer(0, 0, i.fboWidth, i.fboHeight, 0, 0, i.fboWidth, i.fboHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shown = i.resolveFbo;
    }
    auto requests = takeScreenshotRequests();
    if (!requests.empty()) {
        Image image;
        image.width = i.fboWidth;
        image.height = i.fboHeight;
        // Four bytes per pixel: 2 by 3 pixels take 24. Widening the first factor makes the whole
        // product size_t.
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
        // Rows follow each other without padding, as the buffer above is sized for.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        // GL delivers the bottom row first, while an image file starts at the top.
        image.flipRows();
        // Blending leaves partial alpha behind; the picture on screen is opaque.
        for (std::size_t k = 3; k < image.rgba.size(); k += 4) image.rgba[k] = 255;
        for (auto& request : requests) {
            Status status =
                writeScreenshot([&] { return writePng(upscaled(image, request.scale), request.path); }, request);
            if (i.engine) finishScreenshot(*i.engine, request, status);
            else if (request.done) request.done(status);
        }
    }
    // The window may have been resized since render(), so its size is asked again and the picture
    // is stretched to fit.
    const int width = i.window ? i.window->drawableWidth() : i.fboWidth;
    const int height = i.window ? i.window->drawableHeight() : i.fboHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shown);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, i.fboWidth, i.fboHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Leaves the window's own framebuffer bound for reading and drawing alike.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
