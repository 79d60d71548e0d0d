#pragma once
// The tutorial's pointing hand, drawn from rounded shapes: the index finger straight up with
// its tip at the object's origin, the other fingers curled on the palm, the thumb, and a cuff,
// all with a dark outline. The whole hand lies below its fingertip, so turned a little it
// points at something up and to its left without covering it. Its colour is the skin's; the
// alpha of that colour fades the whole hand.
#include "platform/ui/Graphic.h"

namespace blocks::tutorial {

class HandPicture final : public platform::Graphic {
public:
    platform::Color outline = platform::Color::Hex(0x2B2D42);
    platform::Color cuff = platform::Color::Hex(0x4A90D9);

    // A rectangle, local to the object, that holds every part and its outline.
    static platform::Rect Bounds();

    void Draw(platform::Painter& painter, const platform::Affine2D& world, float alpha) override;
};

}  // namespace blocks::tutorial
