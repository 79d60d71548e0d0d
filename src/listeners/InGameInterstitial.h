#pragma once
// Two interstitial opportunities per move: after the placement and after its clear. The
// advertising policy decides whether one is shown.
#include "puzzle_view/LattisListener.h"

namespace blocks::ads {
class Ads;
}

namespace blocks::listeners {

class InGameInterstitial : public puzzle_view::LattisListener {
public:
    static constexpr const char* kPlayBlock = "play_block";
    static constexpr const char* kCleanLine = "clean_line";

    ads::Ads* Ads = nullptr;

    void OnInject(const platform::Container& container) override;
    void InsertCommand(const puzzle::InsertCommand& command) override;
    void OnCleanUp(const puzzle::CleanUpResult& result) override;
};

}  // namespace blocks::listeners
