#pragma once
// Something drawn over every window, such as an ad, that owns the back key while it is up.
namespace blocks::gui {

class IBackKeyCover {
public:
    virtual ~IBackKeyCover() = default;
    // True while it covers the windows: the press is then its own, whatever it does with it.
    virtual bool TakeBackKey() = 0;
};

}  // namespace blocks::gui
