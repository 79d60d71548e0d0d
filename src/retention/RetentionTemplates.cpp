/*
 * Builds the object trees of the two dialogs and registers the builders by path. Each builder
 * makes the card, adds the dialog component to the root and then wires the buttons to its click
 * methods, so the component has to exist before the buttons do.
 */
#include "retention/RetentionTemplates.h"

#include "gui/Theme.h"
#include "gui/Transitions.h"
#include "gui/Widgets.h"
#include "platform/assets/Templates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "retention/EnjoyingDialog.h"
#include "retention/RateMeDialog.h"

namespace blocks::retention {

namespace {

using platform::SceneObject;
namespace w = gui::widgets;
namespace theme = gui::theme;

constexpr w::ButtonStyle kPrimaryButton{theme::kPrimary, theme::kTextOnButton, 30, 24};
constexpr w::ButtonStyle kSecondaryButton{theme::kSecondary, theme::kTextOnButton, 28, 24};

// Five little gold stars of rounded squares turned on their corners.
void Stars(SceneObject& parent, float y) {
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the row on x 0: the stars stand at -116, -58, 0, 58 and 116. A
        // 36-wide square turned by 45 degrees spans at most about 51, so a step of 58 keeps
        // neighbours apart.
        auto& star = w::Panel(parent, "Star", {(i - 2) * 58.0f, y}, {36, 36}, theme::kTrophy, 8);
        // The stars are decoration and must not catch pointer hits.
        star.raycastTarget = false;
        star.Owner().SetLocalRotation(45);
    }
}

}  // namespace

void BuildEnjoyingDialog(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {440, 380});
    auto& dialog = root.AddComponent<EnjoyingDialog>();
    w::Label(card, "Title", "Enjoying Blocks?", {0, 130}, {400, 56}, 40, theme::kText);
    w::Label(card, "Content", "Tell us how you like it.", {0, 60}, {400, 36}, 24, theme::kTextSoft);
    // The click handlers hold the dialog by reference, so the buttons must not outlive the
    // component; both belong to the tree under root.
    w::MakeButton(card, "Yes", "Yes, I love it!", {0, -40}, {340, 80}, kPrimaryButton)
        .onClick.Add([&dialog] { dialog.OnClickYes(); });
    w::MakeButton(card, "No", "Not really", {0, -135}, {340, 72}, kSecondaryButton)
        .onClick.Add([&dialog] { dialog.OnClickNo(); });
    gui::AddDialogTransitions(root);
}

void BuildRateMeDialog(SceneObject& root) {
    SceneObject& card = w::DialogCard(root, {440, 520});
    auto& dialog = root.AddComponent<RateMeDialog>();
    w::Label(card, "Title", "Rate Blocks", {0, 200}, {400, 56}, 42, theme::kText);
    Stars(card, 125);
    w::Label(card, "Content", "A quick rating helps us a lot.", {0, 60}, {400, 34}, 24, theme::kTextSoft);
    w::Label(card, "Thanks", "Thank you for playing!", {0, 25}, {400, 34}, 24, theme::kTextSoft);
    w::MakeButton(card, "Rate", "Rate now", {0, -60}, {340, 80}, kPrimaryButton)
        .onClick.Add([&dialog] { dialog.OnClickRate(); });
    // The lower two buttons are 164 wide at -88 and 88, so they reach from -170 to 170 with a gap
    // of 12, matching the 340 width of Rate above.
    w::MakeButton(card, "Later", "Later", {-88, -160}, {164, 70}, kSecondaryButton)
        .onClick.Add([&dialog] { dialog.OnClickLater(); });
    w::MakeButton(card, "NoThanks", "No thanks", {88, -160}, {164, 70}, kSecondaryButton)
        .onClick.Add([&dialog] { dialog.OnClickNoThanks(); });
    gui::AddDialogTransitions(root);
}

void RegisterRetentionTemplates(platform::TemplateRegistry& templates) {
    templates.Register("Enjoying/Enjoying", BuildEnjoyingDialog);
    templates.Register("RateMe/RateMe", BuildRateMeDialog);
}

}  // namespace blocks::retention
