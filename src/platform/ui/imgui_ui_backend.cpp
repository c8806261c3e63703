/*
 * Turns a UiDrawList into Dear ImGui geometry and renders it through ImGui's SDL2 and OpenGL3 back
 * ends. The factory runs init, which creates the context, loads the font files and subscribes to
 * the window's events and shutdown. Each render call refreshes the atlas if the sprite library's
 * revision changed, opens an ImGui frame, stores the scale and height that toIm needs, then sends
 * items to drawMesh or drawText. The class is its own FontMetrics, so layoutText measures with the
 * faces that drawText paints. Once m_isAlive is false, rendering and event handling return at
 * once.
 */
#include "platform/ui/imgui_ui_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_truetype.h>

#include "platform/core/log.h"
#include "platform/math/mathf.h"
#include "platform/render/window.h"
#include "platform/ui/imgui_object_viewer.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_draw_list.h"

namespace {

// Baked font sizes (pixels of line height); a label uses the smallest that
// is at least its size and scales it down, or the largest scaled up.
constexpr float kBakedSizes[] = {16, 32, 64, 96};
// Bold stops at 64, so a 96 pixel bold line is the 64 face scaled up by 1.5.
constexpr float kBoldSizes[] = {16, 32, 64};
// Pixels of padding round each picture in the atlas.
constexpr int kPad = 2;

// Latin-1 plus the punctuation, arrows and symbols game texts use (•, °, ←↑→↓).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x2190, 0x2193, 0};

// Order matters: findFont takes the first match, so system folders win over the user's. Empty
// variables are skipped because they would give paths relative to the working directory.
std::vector<std::filesystem::path> fontFolders() {
    std::vector<std::filesystem::path> out{"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                           "/usr/share/fonts/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        out.emplace_back(std::filesystem::path(dataHome) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        out.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        out.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    return out;
}

// A font file in the folders fontconfig reads by default; empty when none.
std::filesystem::path findFont(const std::string& fileName) {
    // The error_code overloads make a missing or unreadable folder count as no match instead of
    // throwing.
    std::error_code ec;
    // Try each folder directly first; the costly recursive walk runs only when this finds nothing.
    for (const auto& folder : fontFolders()) {
        if (std::filesystem::is_regular_file(folder / fileName, ec)) return folder / fileName;
    }
    for (const auto& folder : fontFolders()) {
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 folder, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == fileName) return it->path();
    }
    return {};
}

// A file that cannot be opened yields an empty vector, which the callers treat as a missing face.
std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Line height (ascent - descent) per em of a TrueType face: labels give em
// sizes, ImGui bakes by line height.
float faceLineHeightPerEm(std::vector<unsigned char>& data) {
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return 1;
    // The two scales are 1/unitsPerEm and 1/(ascent - descent), so their quotient is line height
    // per em. With 2000 units per em and a line of 2400 units it is 1.2: a 20 pixel em needs a 24
    // pixel line.
    float perEm = stbtt_ScaleForMappingEmToPixels(&info, 1);
    float perLine = stbtt_ScaleForPixelHeight(&info, 1);
    return perLine > 0 ? perEm / perLine : 1;
}

bool isBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }

// ImGui's glyph tables stop at its widest character code.
ImWchar toImChar(char32_t c) {
    // Where ImWchar has 16 bits, U+1F600 becomes '?' instead of being cut down to an unrelated
    // character.
    return c <= IM_UNICODE_CODEPOINT_MAX ? static_cast<ImWchar>(c) : static_cast<ImWchar>('?');
}

ImU32 toImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(Mathf::clamp01(c.r), Mathf::clamp01(c.g), Mathf::clamp01(c.b),
                                                 Mathf::clamp01(c.a)));
}

// Covers the picture without its padding. Atlas v grows downwards, so topLeft has the smaller v.
struct AtlasPicture {
    ImVec2 topLeft;      // uv of the picture's top-left corner
    ImVec2 bottomRight;  // uv of its bottom-right corner
};

// The atlas reads data without owning it, so the bytes must outlive the atlas. The ImFont pointers
// belong to the atlas and go stale when it is cleared.
struct FontFace {
    std::vector<unsigned char> data;
    float linePerEm = 1;
    std::vector<ImFont*> sizes;   // in kBakedSizes order
};

// The window listeners capture this, so the object must keep its address while they are
// registered; the factory holds it in a unique_ptr.
class ImGuiUiBackend : public UiBackend, private FontMetrics {
public:
    explicit ImGuiUiBackend(Window& window) : m_window(&window) {}
    ~ImGuiUiBackend() override;

    Status init();

    std::optional<Vector2> screenSize() const override {
        if (!m_isAlive) return std::nullopt;
        return Vector2{static_cast<float>(m_window->drawableWidth()), static_cast<float>(m_window->drawableHeight())};
    }
    bool isPointerCaptured() const override { return m_isAlive && m_isCapturingPointer; }
    void render(UiSystem& ui, const UiDrawList& list) override;

private:
    void shutdown();
    void onEvent(const SDL_Event& event);
    void buildAtlas(const SpriteLibrary& sprites);
    void drawMesh(ImDrawList& dl, const UiDrawList& list, const UiDrawItem& item) const;
    void drawText(ImDrawList& dl, const UiDrawItem& item) const;
    // Flips y-up screen pixels into ImGui's y-down units. With scale 2 and height 1080, pixel
    // (200, 1000) becomes (100, 40).
    ImVec2 toIm(Vector2 pixels) const {
        return {pixels.x / m_scale.x, (m_screenHeight - pixels.y) / m_scale.y};
    }
    ImFont* chooseFont(float lineHeight, bool isBold) const;
    float lineHeightPerEm() const override;
    float advance(char32_t c, float lineHeight, FontStyle style) const override;

    Window* m_window;
    ImGuiContext* m_context = nullptr;
    bool m_isAlive = false;
    // Set once the first OpenGL3 NewFrame has created the font texture; from then on an atlas
    // rebuild must replace that texture itself.
    bool m_hasDeviceObjects = false;
    // Worked out at the end of render, so callers read the answer of the last drawn frame.
    bool m_isCapturingPointer = false;
    bool m_isTextInputOn = false;
    int m_listenerIds[2] = {-1, -1};
    std::uint64_t m_atlasRevision = 0;
    bool m_hasAtlas = false;
    std::map<std::string, AtlasPicture, std::less<>> m_pictures;
    FontFace m_regular;
    FontFace m_bold;
    ImFont* m_fallbackFont = nullptr;
    // Per frame: drawable pixels per ImGui unit, and the drawable height.
    ImVec2 m_scale{1, 1};
    float m_screenHeight = 0;
};

// If the window closed first, m_isAlive is already false and the window is not touched. Otherwise
// the listeners go first, since they would call into a destroyed object.
ImGuiUiBackend::~ImGuiUiBackend() {
    if (!m_isAlive) return;
    for (int id : m_listenerIds)
        if (id >= 0) m_window->removeListener(id);
    shutdown();
}

Status ImGuiUiBackend::init() {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The game decides the cursor's visibility and lock.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (!ImGui_ImplSDL2_InitForOpenGL(m_window->nativeWindow(), m_window->glContext())) {
        // The destructor does nothing until m_isAlive is set, so each failing step has to undo the
        // earlier ones here.
        ImGui::DestroyContext(m_context);
        return Status::failure("ImGui cannot use the SDL window");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(m_context);
        return Status::failure("ImGui cannot use the OpenGL context");
    }
    m_isAlive = true;
    // A font that is not found leaves data empty and linePerEm at 1; buildAtlas then skips that
    // face.
    for (auto [face, file] : {std::pair{&m_regular, "DejaVuSans.ttf"}, std::pair{&m_bold, "DejaVuSans-Bold.ttf"}}) {
        std::filesystem::path path = findFont(file);
        if (!path.empty()) face->data = readFile(path);
        face->linePerEm = faceLineHeightPerEm(face->data);
    }
    m_listenerIds[0] = m_window->addEventListener([this](const SDL_Event& e) { onEvent(e); });
    m_listenerIds[1] = m_window->addShutdownListener([this] {
        m_listenerIds[0] = m_listenerIds[1] = -1;
        shutdown();
    });
    return Status::success();
}

// Reached from the destructor or from the window's shutdown listener; the flag makes a second call
// harmless.
void ImGuiUiBackend::shutdown() {
    if (!m_isAlive) return;
    m_isAlive = false;
    ImGui::SetCurrentContext(m_context);
    if (m_isTextInputOn) SDL_StopTextInput();
    // Both back ends keep their state in the ImGui context, so they must shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_context);
    m_context = nullptr;
}

void ImGuiUiBackend::onEvent(const SDL_Event& event) {
    if (!m_isAlive) return;
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

// Returns the face to scale from: a 20 pixel line uses the 32 face at 0.625, a 120 pixel line the
// 96 face at 1.25. Bold without a bold file uses the regular face, and without that the ImGui
// default font. The search relies on ascending sizes.
ImFont* ImGuiUiBackend::chooseFont(float lineHeight, bool isBold) const {
    const FontFace& face = isBold && !m_bold.sizes.empty() ? m_bold : m_regular;
    if (face.sizes.empty()) return m_fallbackFont;
    for (ImFont* f : face.sizes)
        if (f->FontSize >= lineHeight) return f;
    return face.sizes.back();
}

// Works in a fixed order: add fonts, reserve picture rectangles, let ImGui pack and rasterise,
// then copy the pictures in. It must run outside an ImGui frame, while the atlas is unlocked.
void ImGuiUiBackend::buildAtlas(const SpriteLibrary& sprites) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    // Wide enough for the widest picture (the heading tape) in one row.
    atlas.TexDesiredWidth = 4096;
    // The inspector's face comes first: ImGui's own, crisp at its size.
    m_fallbackFont = atlas.AddFontDefault();
    // The arrays decay to pointers so that both tuples have one type, which is why the count
    // travels along.
    for (auto [face, sizes, count] : {std::tuple{&m_regular, kBakedSizes, std::size(kBakedSizes)},
                                      std::tuple{&m_bold, kBoldSizes, std::size(kBoldSizes)}}) {
        face->sizes.clear();
        if (face->data.empty()) continue;
        for (std::size_t i = 0; i < count; ++i) {
            ImFontConfig config;
            // The face keeps the bytes for later rebuilds; an owning atlas would free them on
            // Clear.
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = sizes[i] <= 16 ? 2 : 1;
            config.OversampleV = 1;
            face->sizes.push_back(atlas.AddFontFromMemoryTTF(face->data.data(), static_cast<int>(face->data.size()),
                                                             sizes[i], &config, kGlyphRanges));
        }
    }
    struct Pending {
        std::string name;
        const Sprite* sprite;
        int rect;
    };
    std::vector<Pending> pending;
    for (const std::string& name : sprites.names()) {
        const Sprite* s = sprites.find(name);
        if (!s || s->pixels.width <= 0 || s->pixels.height <= 0) continue;
        // The padding is part of the reservation: a 64x32 picture takes 68x36.
        pending.push_back({name, s, atlas.AddCustomRectRegular(s->pixels.width + 2 * kPad, s->pixels.height + 2 * kPad)});
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Rectangle positions are known only after this call. The buffer stays the atlas's, and
    // writing to it now puts the pictures into the texture uploaded later.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    m_pictures.clear();
    for (const Pending& p : pending) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(p.rect);
        // A picture that found no room gets no entry, and drawMesh then paints plain colour.
        if (!r->IsPacked()) continue;
        const Image& image = p.sprite->pixels;
        const int w = image.width;
        const int h = image.height;
        for (int y = 0; y < h + 2 * kPad; ++y)
            for (int x = 0; x < w + 2 * kPad; ++x) {
                int sx = x - kPad;
                int sy = y - kPad;
                if (p.sprite->repeats) {
                    // The remainder keeps the sign of a negative value, hence the added width: for
                    // w = 10, sx = -2 gives -2, then 8.
                    sx = ((sx % w) + w) % w;
                    sy = ((sy % h) + h) % h;
                } else {
                    sx = std::clamp(sx, 0, w - 1);
                    sy = std::clamp(sy, 0, h - 1);
                }
                const std::uint8_t* from = &image.rgba[(static_cast<std::size_t>(sy) * w + sx) * 4];
                unsigned char* to = pixels + (static_cast<std::size_t>(r->Y + y) * width + (r->X + x)) * 4;
                std::copy(from, from + 4, to);
            }
        // The uvs leave the padding out: a 64 pixel wide picture packed at X = 100 in a 4096 wide
        // atlas spans u from 102/4096 to 166/4096.
        m_pictures[p.name] = {ImVec2(static_cast<float>(r->X + kPad) / width, static_cast<float>(r->Y + kPad) / height),
                              ImVec2(static_cast<float>(r->X + kPad + w) / width,
                                     static_cast<float>(r->Y + kPad + h) / height)};
    }
    m_atlasRevision = sprites.revision();
    m_hasAtlas = true;
}

// Writes straight into ImGui's buffers. Indices run in sequence, so each three consecutive
// vertices form a triangle.
void ImGuiUiBackend::drawMesh(ImDrawList& dl, const UiDrawList& list, const UiDrawItem& item) const {
    auto vertices = list.verticesOf(item);
    if (vertices.empty()) return;
    const ImU32 color = toImColor(item.color);
    const AtlasPicture* picture = nullptr;
    if (!item.texture.empty())
        if (auto it = m_pictures.find(item.texture); it != m_pictures.end()) picture = &it->second;
    // Texture colour multiplies vertex colour, so sampling the white pixel gives the plain colour
    // for items without a known picture.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const int count = static_cast<int>(vertices.size());
    dl.PrimReserve(count, count);
    // Read after PrimReserve, which may start a new vertex offset and reset this counter.
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const UiVertex& v = vertices[static_cast<std::size_t>(i)];
        ImVec2 uv = white;
        // Mesh v runs upwards and atlas v downwards, so v = 0 maps to the picture's bottom edge.
        if (picture)
            uv = {picture->topLeft.x + v.uv.x * (picture->bottomRight.x - picture->topLeft.x),
                  picture->bottomRight.y - v.uv.y * (picture->bottomRight.y - picture->topLeft.y)};
        dl._VtxWritePtr[i] = {toIm(v.position), uv, color};
        dl._IdxWritePtr[i] = static_cast<ImDrawIdx>(base + i);
    }
    // PrimReserve has already counted these elements, so the pointers and the index counter must
    // advance by exactly count.
    dl._VtxWritePtr += count;
    dl._IdxWritePtr += count;
    dl._VtxCurrentIdx += static_cast<unsigned int>(count);
}

float ImGuiUiBackend::lineHeightPerEm() const { return m_regular.data.empty() ? 1.0f : m_regular.linePerEm; }

// Scales the baked advance: 20 pixels in the 32 face become 15 at line height 24. It must pick the
// same face as drawText, or glyphs would not fit their laid-out places.
float ImGuiUiBackend::advance(char32_t c, float lineHeight, FontStyle style) const {
    const ImFont* font = chooseFont(lineHeight, isBold(style));
    return font ? font->GetCharAdvance(toImChar(c)) * (lineHeight / font->FontSize) : 0;
}

void ImGuiUiBackend::drawText(ImDrawList& dl, const UiDrawItem& item) const {
    const UiTextDraw& t = item.text;
    const TextLayout layout = layoutText(t, *this, Vector2{m_scale.x, m_scale.y});
    // Written as a negation so that a NaN height is rejected as well.
    if (!(layout.lineHeight > 0)) return;
    ImFont* font = chooseFont(layout.lineHeight, isBold(t.fontStyle));
    if (!font) return;
    const float glyphScale = layout.lineHeight / font->FontSize;
    // Converted once, because an outlined label runs drawGlyphs five times.
    std::vector<ImU32> runColors;
    runColors.reserve(t.runs.size());
    for (const UiTextRun& run : t.runs) runColors.push_back(toImColor(run.color));

    // Element space (centre origin, y down, ImGui units) to the screen.
    const ImVec2 centre = toIm(t.center);
    const float radians = t.rotationDegrees * Mathf::kDeg2Rad;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // Positive angles turn counter-clockwise on screen: at 90 degrees the point (10, 0) lands 10
    // units above the centre.
    auto place = [&](float x, float y) { return ImVec2(centre.x + cs * x + sn * y, centre.y - sn * x + cs * y); };

    auto drawGlyphs = [&](float dx, float dy, const ImU32* overrideColor) {
        for (const LaidLine& line : layout.lines) {
            const float y = line.top + dy;
            const float left = line.left + dx;
            for (const LaidGlyph& g : line.glyphs) {
                const ImFontGlyph* glyph = font->FindGlyph(toImChar(g.c));
                // Blank glyphs such as spaces need no quad; their width is already in the laid-out
                // positions.
                if (!glyph || !glyph->Visible) continue;
                const float x0 = left + g.x + glyph->X0 * glyphScale;
                const float x1 = left + g.x + glyph->X1 * glyphScale;
                const float y0 = y + glyph->Y0 * glyphScale;
                const float y1 = y + glyph->Y1 * glyphScale;
                dl.PrimReserve(6, 4);
                dl.PrimQuadUV(place(x0, y0), place(x1, y0), place(x1, y1), place(x0, y1), ImVec2(glyph->U0, glyph->V0),
                              ImVec2(glyph->U1, glyph->V0), ImVec2(glyph->U1, glyph->V1), ImVec2(glyph->U0, glyph->V1),
                              overrideColor ? *overrideColor : runColors[g.run]);
            }
        }
    };
    if (t.hasOutline) {
        const ImU32 outline = toImColor(t.outlineColor);
        // The distance is in y-up pixels, hence the sign change: (2, -2) at scale 2 gives (1, 1).
        // The shift is applied before place, so it turns with the label.
        const float ox = t.outlineDistance.x / m_scale.x;
        const float oy = -t.outlineDistance.y / m_scale.y;
        for (auto [sx, sy] : {std::pair{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}})
            drawGlyphs(ox * sx, oy * sy, &outline);
    }
    // Drawn after the outline copies so that the label covers them.
    drawGlyphs(0, 0, nullptr);

    if (const std::optional<TextCaret>& caret = layout.caret) {
        const float x = caret->x;
        const float y = caret->y;
        const float w = caret->width;
        const float h = caret->height;
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        const ImU32 color = toImColor(item.color);
        dl.PrimReserve(6, 4);
        dl.PrimQuadUV(place(x, y), place(x + w, y), place(x + w, y + h), place(x, y + h), white, white, white, white,
                      color);
    }
}

void ImGuiUiBackend::render(UiSystem& ui, const UiDrawList& list) {
    if (!m_isAlive) return;
    ImGui::SetCurrentContext(m_context);
    // Has to happen before NewFrame, which locks the atlas. On the first frame the OpenGL3
    // NewFrame below uploads the texture, so no replacement is needed yet.
    if (!m_hasAtlas || ui.sprites().revision() != m_atlasRevision) {
        buildAtlas(ui.sprites());
        if (m_hasDeviceObjects) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }
    const bool wantsText = ui.focusedField() != nullptr;
    // SDL is called only when the focus state changes, not on each frame.
    if (wantsText != m_isTextInputOn) {
        wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
        m_isTextInputOn = wantsText;
    }

    ImGui_ImplOpenGL3_NewFrame();
    m_hasDeviceObjects = true;
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Time is the engine's, never the wall clock.
    io.DeltaTime = std::max(ui.engine().time().unscaledDeltaTime(), 1e-4f);
    // Must follow the DeltaTime write, which replaces the value set by the SDL2 NewFrame. ImGui
    // needs a positive step, so an engine delta of 0 becomes 0.0001.
    ImGui::NewFrame();

    m_scale = io.DisplayFramebufferScale;
    // toIm divides by the scale, so zero or NaN falls back to 1.
    if (!(m_scale.x > 0) || !(m_scale.y > 0)) m_scale = ImVec2(1, 1);
    m_screenHeight = list.screenSize.y;
    // The background list lies beneath ImGui's windows, which keeps the inspector on top.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    for (const UiDrawItem& item : list.items) {
        if (item.isClipped) {
            // ImGui takes top-left then bottom-right, so yMax pairs with xMin. With false the
            // rectangle replaces the current clip instead of intersecting it.
            dl.PushClipRect(toIm({item.clip.xMin, item.clip.yMax}), toIm({item.clip.xMax, item.clip.yMin}), false);
        }
        if (item.kind == UiDrawKind::Mesh)
            drawMesh(dl, list, item);
        else
            drawText(dl, item);
        if (item.isClipped) dl.PopClipRect();
    }

    if (ui.isInspectorVisible()) drawUiInspector(ui);
    ImGui::Render();
    m_isCapturingPointer = ui.isInspectorVisible() && io.WantCaptureMouse;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace

Result<std::unique_ptr<UiBackend>> makeImGuiUiBackend(Window& window) {
    auto backend = std::make_unique<ImGuiUiBackend>(window);
    // On failure the unique_ptr destroys the backend, whose destructor skips cleanup because init
    // has already undone its work.
    if (Status status = backend->init(); !status) return Result<std::unique_ptr<UiBackend>>::failure(status.error());
    return std::unique_ptr<UiBackend>(std::move(backend));
}
