/*
 * Paints one frame at a time: DrawScene fits the layout into the output, fills the background and
 * walks the object tree, passing itself to each active graphic, which can call back into FillRect
 * and DrawText. Both turn local points into pixels through ToPixel, so they depend on the scale,
 * offset and eye that DrawScene sets before the walk. Texts come from a cache of textures keyed by
 * string and pixel size; the frame counter stamps each use and decides when unused ones are
 * destroyed.
 */
#include "platform/render/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

namespace blocks::platform {

namespace {

// Per quarter circle. Each corner adds 7 points, so a rounded shape has 28 rim points and a
// centre.
constexpr int kCornerSegments = 6;
// Both the sweep interval and the age limit, so a text goes 121 to 240 frames after its last use.
constexpr std::int64_t kTextKeepFrames = 120;
constexpr float kHalfPi = 1.57079632679f;

// Clamped before scaling, so values out of range cannot wrap in the byte; 0.5 becomes 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Characters of `text` the font cannot draw; the invisible ones (spaces, joiners, variation
// selectors, tags) are not asked for.
int MissingGlyphs(TTF_Font* font, std::string_view text) {
    int missing = 0;
    // NextCodePoint moves `at` past the character it read; the loop has no step of its own.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        const bool invisible = c <= 0x20 || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) || c >= 0xE0000;
        // Repeats count each time, so a font lacking one frequent character can score worse than
        // one lacking two rare ones.
        if (!invisible && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) ++missing;
    }
    return missing;
}

}  // namespace

// With an empty `fontPath` the fallbacks are dropped too: every font lookup then yields null,
// texts are skipped and measure 0 x 0, while shapes still draw.
SdlPainter::SdlPainter(SDL_Renderer* renderer, Vec2 layoutSize, std::string fontPath, std::vector<std::string> fallbackFonts)
    : _renderer(renderer), _layoutSize(layoutSize) {
    if (fontPath.empty()) {
        log::Error("No font found; texts are not drawn");
    } else {
        _fontPaths.push_back(std::move(fontPath));
        for (auto& fallback : fallbackFonts) _fontPaths.push_back(std::move(fallback));
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// The renderer is not owned, but the textures belong to it: the painter must be destroyed before
// the renderer and before SDL_ttf shuts down.
SdlPainter::~SdlPainter() {
    for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
    for (auto& [size, font] : _fonts) TTF_CloseFont(font);
}

void SdlPainter::UpdateMapping() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // The smaller ratio keeps the whole layout visible. A 540 x 960 layout in 1080 x 2400 pixels
    // gets scale min(2, 2.5) = 2 and offset (0, 240).
    _scale = std::min(width / _layoutSize.x, height / _layoutSize.y);
    _offset = {(width - _layoutSize.x * _scale) / 2, (height - _layoutSize.y * _scale) / 2};
}

// Uses the mapping of the latest DrawScene. With scale 2 and offset (0, 240), pixel (540, 1200)
// gives (270, 480); pixels on the bars give points outside the layout.
Vec2 SdlPainter::PixelToLayout(Vec2 pixel) const {
    return {(pixel.x - _offset.x) / _scale, (pixel.y - _offset.y) / _scale};
}

// The eye lands in the middle of the layout. World y grows upwards and pixel y downwards, hence
// the subtraction for y.
SDL_FPoint SdlPainter::ToPixel(Vec3 world) const {
    float layoutX = world.x - _eye.x + _layoutSize.x / 2;
    float layoutY = _layoutSize.y / 2 - (world.y - _eye.y);
    return {_offset.x + layoutX * _scale, _offset.y + layoutY * _scale};
}

void SdlPainter::DrawScene(SceneObject& root, const Camera& camera) {
    ++_frame;
    UpdateMapping();
    _eye = camera.Owner().WorldPosition();
    // Bars only where the layout leaves room: a full-screen fill costs as much as the board.
    if (_offset.x >= 0.5f || _offset.y >= 0.5f) {
        SDL_Color bars = ToSdl(letterbox);
        SDL_SetRenderDrawColor(_renderer, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(_renderer);
    }
    SDL_Color inside = ToSdl(camera.backgroundColor);
    inside.a = 255;
    // Without bars nothing has cleared the output, so this fill is what erases the previous frame;
    // it overwrites instead of blending.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, inside.r, inside.g, inside.b, 255);
    SDL_FRect layout{_offset.x, _offset.y, _layoutSize.x * _scale, _layoutSize.y * _scale};
    SDL_RenderFillRectF(_renderer, &layout);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    DrawTree(root, Affine2D{}, 1);
    // Swept after the walk, when the texts drawn in this frame already carry its number.
    if (_frame % kTextKeepFrames == 0) EvictUnusedTexts();
}

// Draws the object's own graphics, then its children in order, so children cover their parent and
// later siblings cover earlier ones. An inactive or destroyed object hides its whole subtree.
void SdlPainter::DrawTree(SceneObject& object, const Affine2D& parentWorld, float parentAlpha) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    Affine2D world = parentWorld.Then(object.LocalMatrix());
    float alpha = parentAlpha;
    // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25.
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    if (alpha <= 0) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->IsActiveAndEnabled()) graphic->Draw(*this, world, alpha);
    }
    // The clip is set after the object's own graphics are drawn, so a mask cuts its descendants
    // only.
    const Mask* mask = object.GetComponent<Mask>();
    const RectTransform* maskRect = mask && mask->Enabled() ? RectTransform::Of(object) : nullptr;
    SDL_Rect previousClip{};
    bool hadClip = SDL_RenderIsClipEnabled(_renderer);
    if (hadClip) SDL_RenderGetClipRect(_renderer, &previousClip);
    if (maskRect) {
        SDL_Rect clip = PixelBounds(world, maskRect->LocalRect());
        // A nested mask can only narrow the area its ancestors left.
        if (hadClip) SDL_IntersectRect(&clip, &previousClip, &clip);
        SDL_RenderSetClipRect(_renderer, &clip);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawTree(object.Child(i), world, alpha);
    // Put back before returning, or the siblings drawn next would be clipped too; null turns
    // clipping off.
    if (maskRect) SDL_RenderSetClipRect(_renderer, hadClip ? &previousClip : nullptr);
}

// SDL clips to upright rectangles, so a rotated mask cuts to the box around its four corners: a
// 100 x 100 pixel square turned by 45 degrees clips to about 142 x 142.
SDL_Rect SdlPainter::PixelBounds(const Affine2D& world, Rect local) const {
    SDL_FPoint corners[4] = {ToPixel(world.Apply({local.x, local.y, 0})), ToPixel(world.Apply({local.XMax(), local.y, 0})),
                             ToPixel(world.Apply({local.XMax(), local.YMax(), 0})),
                             ToPixel(world.Apply({local.x, local.YMax(), 0}))};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& corner : corners) {
        x0 = std::min(x0, corner.x);
        x1 = std::max(x1, corner.x);
        y0 = std::min(y0, corner.y);
        y1 = std::max(y1, corner.y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1 - x0)),
            static_cast<int>(std::ceil(y1 - y0))};
}

void SdlPainter::FillRect(const Affine2D& world, Rect local, float cornerRadius, Color color) {
    if (color.a <= 0 || local.width <= 0 || local.height <= 0) return;
    SDL_Color tint = ToSdl(color);
    // No rotation or shear, and positive scales rule out mirroring, so the corners keep their
    // places in the fast path.
    bool axisAligned = world.b == 0 && world.c == 0 && world.a > 0 && world.d > 0;
    if (axisAligned && tint.a == 255) {
        FillOpaqueAligned(world, local, cornerRadius, tint);
        return;
    }
    _vertices.clear();
    _indices.clear();
    auto add = [&](float x, float y) {
        SDL_FPoint at = ToPixel(world.Apply({x, y, 0}));
        _vertices.push_back({at, tint, {0, 0}});
    };
    // At most half the shorter side: a 100 x 20 shape asking for 30 gets 10 and ends in half
    // circles.
    float radius = std::min({cornerRadius, local.width / 2, local.height / 2});
    add(local.Center().x, local.Center().y);  // fan centre
    if (radius <= 0) {
        add(local.x, local.y);
        add(local.XMax(), local.y);
        add(local.XMax(), local.YMax());
        add(local.x, local.YMax());
    } else {
        // Corner arcs, counter-clockwise from the lower-right corner.
        const Vec2 centres[4] = {{local.XMax() - radius, local.y + radius},
                                 {local.XMax() - radius, local.YMax() - radius},
                                 {local.x + radius, local.YMax() - radius},
                                 {local.x + radius, local.y + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            // Corner 0 sweeps from -90 to 0 degrees, corner 1 from 0 to 90, and so on. The order
            // must match `centres`, or the rim would cross itself.
            float start = -kHalfPi + corner * kHalfPi;
            for (int step = 0; step <= kCornerSegments; ++step) {
                float angle = start + kHalfPi * static_cast<float>(step) / kCornerSegments;
                add(centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle));
            }
        }
    }
    int rim = static_cast<int>(_vertices.size()) - 1;
    for (int i = 0; i < rim; ++i) {
        _indices.push_back(0);
        _indices.push_back(1 + i);
        // The modulo closes the fan. With 4 rim points the triangles are 0-1-2, 0-2-3, 0-3-4 and
        // 0-4-1.
        _indices.push_back(1 + (i + 1) % rim);
    }
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
}

// The software renderer blends even opaque colours, and slowly; opaque unrotated shapes are
// filled as plain rectangles instead, rounded corners row by row.
void SdlPainter::FillOpaqueAligned(const Affine2D& world, Rect local, float cornerRadius, SDL_Color tint) {
    // The top edge is YMax in local units because ToPixel flips y.
    SDL_FPoint topLeft = ToPixel(world.Apply({local.x, local.YMax(), 0}));
    SDL_FPoint bottomRight = ToPixel(world.Apply({local.XMax(), local.y, 0}));
    // Whole pixels: rows at fractional positions would each round on their own and leave seams.
    float left = std::round(topLeft.x), top = std::round(topLeft.y);
    // The size comes from the rounded edges, so shapes sharing an edge still meet: 10.4 to 20.6
    // covers 10 to 21, 11 pixels wide.
    SDL_FRect area{left, top, std::round(bottomRight.x) - left, std::round(bottomRight.y) - top};
    if (area.w <= 0 || area.h <= 0) return;
    float radius = std::min({cornerRadius * std::min(world.a, world.d) * _scale, area.w / 2, area.h / 2});
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, tint.r, tint.g, tint.b, tint.a);
    if (radius < 0.5f) {
        SDL_RenderFillRectF(_renderer, &area);
    } else {
        // One pixel row per rounded row at the top and the bottom, one rectangle between.
        _rows.clear();
        int rows = static_cast<int>(std::ceil(radius));
        for (int row = 0; row < rows; ++row) {
            // Distance from the row's middle to the arc's centre; the circle equation then gives
            // the inset. Radius 4 gives insets 2, 1, 0, 0 from the outer row inwards.
            float fromCentre = radius - (static_cast<float>(row) + 0.5f);
            float inset = std::round(radius - std::sqrt(std::max(0.0f, radius * radius - fromCentre * fromCentre)));
            float width = area.w - 2 * inset;
            _rows.push_back({area.x + inset, area.y + static_cast<float>(row), width, 1});
            _rows.push_back({area.x + inset, area.y + area.h - static_cast<float>(row) - 1, width, 1});
        }
        _rows.push_back({area.x, area.y + static_cast<float>(rows), area.w, area.h - 2 * static_cast<float>(rows)});
        SDL_RenderFillRectsF(_renderer, _rows.data(), static_cast<int>(_rows.size()));
    }
    // The other drawing paths count on blending being on.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

TTF_Font* SdlPainter::FontOf(std::size_t face, int pixels) {
    if (face >= _fontPaths.size()) return nullptr;
    auto found = _fonts.find({face, pixels});
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(_fontPaths[face].c_str(), pixels);
    if (!font) log::Error("Font {} not opened: {}", _fontPaths[face], TTF_GetError());
    // A failed open is stored as null too, so it is logged once per face and size and not retried.
    _fonts[{face, pixels}] = font;
    return font;
}

// The first font that has every character of `text`, else the one that lacks the fewest.
TTF_Font* SdlPainter::FontFor(const std::string& text, int pixels) {
    TTF_Font* primary = FontOf(0, pixels);
    // Plain ASCII skips the glyph checks and never opens a fallback font.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || _fontPaths.size() < 2) return primary;
    TTF_Font* best = primary;
    // Lets the first font that opens become `best`, even when the game's font did not.
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t face = 0; face < _fontPaths.size(); ++face) {
        TTF_Font* font = FontOf(face, pixels);
        if (!font) continue;
        const int missing = MissingGlyphs(font, text);
        if (missing == 0) return font;
        // Strictly fewer, so a tie goes to the earlier font: with 2, 1 and 1 characters missing,
        // the second wins.
        if (missing < fewest) {
            best = font;
            fewest = missing;
        }
    }
    return best;
}

// The pointer stays valid until the entry is evicted, as map nodes do not move. Failures return
// null and are not cached, so the next draw tries again.
SdlPainter::CachedText* SdlPainter::TextTexture(const std::string& text, int pixels) {
    auto found = _texts.find(TextKeyView{text, pixels});
    if (found != _texts.end()) {
        found->second.lastUsed = _frame;
        return &found->second;
    }
    TTF_Font* font = FontFor(text, pixels);
    if (!font) return nullptr;
    // Rendered white because the colour is multiplied in when drawing; one texture serves a text
    // in every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    CachedText cached{SDL_CreateTextureFromSurface(_renderer, surface), surface->w, surface->h, _frame};
    SDL_FreeSurface(surface);
    if (!cached.texture) return nullptr;
    return &_texts.emplace(TextKey{text, pixels}, cached).first->second;
}

void SdlPainter::EvictUnusedTexts() {
    for (auto at = _texts.begin(); at != _texts.end();) {
        if (_frame - at->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(at->second.texture);
            at = _texts.erase(at);
        } else {
            ++at;
        }
    }
}

void SdlPainter::DrawText(const Affine2D& world, Rect local, const std::string& text, float fontSize, Color color,
                          TextAlign align) {
    if (color.a <= 0) return;
    float worldScale = world.ScaleY();
    // Rendered at its final size, so the texture is copied without scaling: font size 20 at world
    // scale 1.5 and output scale 2 gives 60 pixels.
    int pixels = static_cast<int>(std::lround(fontSize * worldScale * _scale));
    if (pixels <= 0) return;
    CachedText* cached = TextTexture(text, pixels);
    if (!cached) return;
    // Alignment is worked out in local units: 120 pixels at those scales are 40 units.
    float width = cached->width / (_scale * worldScale);  // in local units
    float x = align == TextAlign::Left ? local.x : align == TextAlign::Right ? local.XMax() - width : local.Center().x - width / 2;
    // Only the centre goes through the transform. The target is laid out upright around it and SDL
    // turns it about that same centre, with the angle negated because pixel y points down.
    SDL_FPoint centre = ToPixel(world.Apply({x + width / 2, local.Center().y, 0}));
    SDL_FRect target{centre.x - cached->width / 2.0f, centre.y - cached->height / 2.0f, static_cast<float>(cached->width),
                     static_cast<float>(cached->height)};
    SDL_Color tint = ToSdl(color);
    // The tint stays on the cached texture, so every draw must set both colour and alpha.
    SDL_SetTextureColorMod(cached->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(cached->texture, tint.a);
    SDL_RenderCopyExF(_renderer, cached->texture, nullptr, &target, -world.RotationDegrees(), nullptr, SDL_FLIP_NONE);
}

// Measures with the font size taken directly as pixels, whatever the output scale, so results do
// not change with the window. Sizes that round below 1 measure as 1.
Vec2 SdlPainter::MeasureText(const std::string& text, float fontSize) {
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* font = FontFor(text, pixels);
    int width = 0, height = 0;
    if (font) TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace blocks::platform
