#pragma once
// The data-protection consent notice shown before the first tutorial game: a full-screen
// window with one agree button. Agreeing, or the back key, hides it; the agreement itself is
// not stored (the ad network is told at every start that consent was given).
#include "gui/BaseScene.h"

namespace blocks::platform {
class Button;
class TemplateRegistry;
}  // namespace blocks::platform

namespace blocks::sound {
class Sounds;
}

namespace blocks::ads {

class GDPR : public gui::BaseScene {
public:
    static constexpr const char* kTemplatePath = "GDPR/GDPR";

    platform::Button* agreeButton = nullptr;  // set in the template
    sound::Sounds* sounds = nullptr;

    void OnInject(const platform::Container& container) override;

    void OnAgree() { Hide(); }
    void OnBackKey() override { OnAgree(); }

protected:
    void OnCreate() override;
};

// The notice's look under "GDPR/GDPR".
void RegisterGDPRTemplate(platform::TemplateRegistry& templates);

}  // namespace blocks::ads
