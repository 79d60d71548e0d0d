#pragma once
// Draws the scene through an SDL renderer: shapes as triangle meshes (so rotation, scale and
// rounded corners come out right), texts as cached textures rendered by SDL_ttf at the
// output's pixel density, each in the game's font or, when that lacks some of its characters,
// in the first fallback font that has them all. The layout (540 x 960) is letterboxed into the output.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Math.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Painter.h"

namespace blocks::platform {

class Camera;
class SceneObject;

class SdlPainter final : public Painter {
public:
    SdlPainter(SDL_Renderer* renderer, Vec2 layoutSize, std::string fontPath,
               std::vector<std::string> fallbackFonts = FindFallbackFonts());
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    Color letterbox = Color::Black();  // outside the layout; inside it is the camera's background

    // Draws the tree under `root` as seen by `camera` (clears the output first).
    void DrawScene(SceneObject& root, const Camera& camera);
    // Output pixel -> screen point of the layout (for pointer input).
    Vec2 PixelToLayout(Vec2 pixel) const;

    void FillRect(const Affine2D& world, Rect local, float cornerRadius, Color color) override;
    void DrawText(const Affine2D& world, Rect local, const std::string& text, float fontSize, Color color,
                  TextAlign align) override;
    Vec2 MeasureText(const std::string& text, float fontSize) override;

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };
    struct TextKey {
        std::string text;
        int pixels;
    };
    struct TextKeyView {
        std::string_view text;
        int pixels;
    };
    // Looked up by view, so drawing a cached text copies nothing.
    struct TextKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, int>(a.text, a.pixels) < std::pair<std::string_view, int>(b.text, b.pixels);
        }
    };
    void UpdateMapping();
    void DrawTree(SceneObject& object, const Affine2D& parentWorld, float parentAlpha);
    SDL_FPoint ToPixel(Vec3 world) const;
    void FillOpaqueAligned(const Affine2D& world, Rect local, float cornerRadius, SDL_Color tint);
    SDL_Rect PixelBounds(const Affine2D& world, Rect local) const;
    TTF_Font* FontOf(std::size_t face, int pixels);
    TTF_Font* FontFor(const std::string& text, int pixels);
    CachedText* TextTexture(const std::string& text, int pixels);
    void EvictUnusedTexts();

    SDL_Renderer* _renderer;
    Vec2 _layoutSize;
    std::vector<std::string> _fontPaths;  // the game's font first, then the fallbacks
    float _scale = 1;
    Vec2 _offset;
    Vec3 _eye;
    std::int64_t _frame = 0;
    std::vector<SDL_Vertex> _vertices;  // reused by every shape
    std::vector<int> _indices;
    std::vector<SDL_FRect> _rows;
    std::map<std::pair<std::size_t, int>, TTF_Font*> _fonts;  // by face and pixel size
    std::map<TextKey, CachedText, TextKeyLess> _texts;
};

}  // namespace blocks::platform
