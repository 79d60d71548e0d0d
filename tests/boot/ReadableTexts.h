/*
 * Measures how readable the texts of a window are: a walk of the scene yields each text with its
 * drawn and background colours, and the contrast function turns such a pair into a ratio. The walk
 * starts at the canvas rather than the window, since whatever is drawn earlier may show through.
 * Images met on the way pile up in one list shared by the whole walk, while opacity and clip are
 * handed down from parent to child. A text is judged against the list as it stands when the text
 * is reached, so the visiting order must stay the drawing order.
 */
#pragma once
// Every text a window shows with the colour it is drawn on: the scene walked in drawing order
// (an object's graphics, then its children), the images under the middle of each text blended
// over the camera's background as the renderer blends them.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace blocks::boot::testing {

// WCAG relative luminance and contrast ratio of two colours.
inline double Luminance(platform::Color c) {
    // Undoes the sRGB curve, as the weights below apply to linear light; alpha plays no part, so
    // blend colours before passing them in.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
inline double Contrast(platform::Color a, platform::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The order of the arguments doesn't matter. Equal colours give 1, black and white (1 + 0.05)
    // / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ShownText {
    std::string path;  // of its object, from the window
    std::string text;
    platform::Color color;       // as drawn, its alpha blended in
    platform::Color background;
};

class ReadableTexts {
public:
    // The texts drawn under `window`, over what `canvas` draws before them.
    static std::vector<ShownText> Of(platform::SceneObject& canvas, const platform::SceneObject& window,
                                     platform::Color cameraBackground) {
        ReadableTexts walk(window);
        walk.Visit(canvas, 1, std::nullopt, cameraBackground);
        return walk._found;
    }

private:
    struct Layer {
        platform::Rect world;  // an axis-aligned world rectangle
        // Its alpha already includes the canvas groups above the image.
        platform::Color color;
    };

    explicit ReadableTexts(const platform::SceneObject& window) : _window(window) {}

    static platform::Rect WorldRect(const platform::SceneObject& object) {
        const platform::Rect local = platform::RectTransform::Of(object)
                                         ? platform::RectTransform::Of(object)->LocalRect()
                                         : platform::Rect{-50, -50, 100, 100};
        const platform::Vec3 a = object.TransformPoint({local.x, local.y, 0});
        const platform::Vec3 b = object.TransformPoint({local.XMax(), local.YMax(), 0});
        // A mirrored object swaps its corners, so the minimum and the absolute difference keep the
        // size positive.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static platform::Rect Intersection(platform::Rect a, platform::Rect b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        // Rectangles that don't meet get size 0, not a negative one: 0..10 and 20..30 give 10 -
        // 20, raised to 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static bool Clipped(const std::optional<platform::Rect>& clip, platform::Vec2 point) {
        return clip && !clip->Contains(point);
    }
    bool InWindow(const platform::SceneObject& object) const {
        for (const platform::SceneObject* at = &object; at; at = at->Parent()) {
            if (at == &_window) return true;
        }
        return false;
    }
    std::string PathOf(const platform::SceneObject& object) const {
        std::string path = object.Name();
        for (const platform::SceneObject* at = object.Parent(); at && at != &_window; at = at->Parent())
            path = at->Name() + "/" + path;
        return path;
    }
    platform::Color Behind(platform::Vec2 point, platform::Color base) const {
        for (const Layer& layer : _layers) {
            // Oldest layer first, each over the result so far: on white, two black layers of alpha
            // 0.5 leave 0.5, then 0.25.
            if (layer.world.Contains(point)) base = platform::Lerp(base, layer.color.WithAlpha(1), layer.color.a);
        }
        return base;
    }

    // Alpha and clip are passed by value, so what a branch changes never reaches its siblings.
    void Visit(const platform::SceneObject& object, float alpha, std::optional<platform::Rect> clip,
               platform::Color cameraBackground) {
        if (!object.ActiveSelf() || object.IsDestroyed()) return;
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. A disabled group changes nothing.
        if (const auto* group = object.GetComponent<platform::CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
        if (alpha <= 0) return;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const auto* graphic = dynamic_cast<const platform::Graphic*>(&object.ComponentAt(i));
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            const platform::Rect world = WorldRect(object);
            if (const auto* image = dynamic_cast<const platform::Image*>(graphic)) {
                // Images outside the window count too. Each is taken as a rectangle filled with
                // its colour, whatever its sprite looks like.
                _layers.push_back({clip ? Intersection(world, *clip) : world, image->color.WithAlpha(image->color.a * alpha)});
            } else if (const auto* text = dynamic_cast<const platform::Text*>(graphic);
                       text && !text->text.empty() && InWindow(object) && !Clipped(clip, world.Center())) {
                const platform::Color behind = Behind(world.Center(), cameraBackground);
                // Texts add no layer, so one text is never the background of another.
                const platform::Color drawn = platform::Lerp(behind, text->color.WithAlpha(1), text->color.a * alpha);
                _found.push_back({PathOf(object), text->text, drawn, behind});
            }
        }
        // Set only after the object's own graphics, so a mask clips its children but not itself; a
        // nested mask can only narrow the clip.
        if (object.GetComponent<platform::Mask>()) clip = clip ? Intersection(WorldRect(object), *clip) : WorldRect(object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), alpha, clip, cameraBackground);
    }

    const platform::SceneObject& _window;
    std::vector<Layer> _layers;
    std::vector<ShownText> _found;
};

}  // namespace blocks::boot::testing
