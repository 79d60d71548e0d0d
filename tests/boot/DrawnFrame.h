#pragma once
// A frame of a drawn run (AppTest::Start(true)) read back pixel by pixel, and where an object's
// rectangle lands on the screen. The headless output is the 540 x 960 layout, one pixel a unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/app/App.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"

namespace blocks::boot::testing {

class DrawnFrame {
public:
    // Draws the next frame and keeps it, also as the PNG `path`.
    static std::optional<DrawnFrame> Shoot(platform::App& app, const std::filesystem::path& path) {
        app.RunFrame();
        if (!app.SaveScreenshot(path.string())) return std::nullopt;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return std::nullopt;
        DrawnFrame frame(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
        return frame;
    }
    DrawnFrame(DrawnFrame&& other) noexcept : _surface(std::exchange(other._surface, nullptr)) {}
    DrawnFrame(const DrawnFrame&) = delete;
    ~DrawnFrame() {
        if (_surface) SDL_FreeSurface(_surface);
    }

    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    SDL_Color At(int x, int y) const {
        const auto* pixel = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch + x * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }
    bool Same(const DrawnFrame& other, int x, int y) const {
        const SDL_Color a = At(x, y), b = other.At(x, y);
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

private:
    explicit DrawnFrame(SDL_Surface* surface) : _surface(surface) {}
    SDL_Surface* _surface;
};

// The screen rectangle (pixels, y down) that the object's rectangle covers.
inline SDL_Rect ScreenRect(const platform::Camera& camera, const platform::SceneObject& object) {
    const platform::Rect local = platform::RectTransform::Of(object)->LocalRect();
    const platform::Vec2 a = camera.WorldToScreenPoint(object.TransformPoint({local.x, local.y, 0}));
    const platform::Vec2 b = camera.WorldToScreenPoint(object.TransformPoint({local.XMax(), local.YMax(), 0}));
    const int left = static_cast<int>(std::min(a.x, b.x) + 0.5f), top = static_cast<int>(std::min(a.y, b.y) + 0.5f);
    const int right = static_cast<int>(std::max(a.x, b.x) + 0.5f), bottom = static_cast<int>(std::max(a.y, b.y) + 0.5f);
    return {left, top, right - left, bottom - top};
}

inline bool Inside(const SDL_Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

}  // namespace blocks::boot::testing
