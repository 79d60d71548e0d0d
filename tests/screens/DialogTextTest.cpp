// The confirm dialog's texts stay on its card whatever their length and script, in each of its
// uses: a message shown by the game, the update prompt from master data and the refusal of a
// name. The frame with the texts is compared with the same frame with the texts emptied: every
// pixel they change lies on the card. Each case's frame is left in the test's folder as
// dialog-text-CASE.png.
#include <filesystem>
#include <fstream>

#include "../boot/AppFixture.h"
#include "../boot/DrawnFrame.h"
#include "data/json/Json.h"
#include "data/records/UpdateAppRecords.h"
#include "gui/GuiRoot.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "screens/ConfirmDialog.h"
#include "screens/EditNameDialog.h"
#include "screens/Home.h"

namespace blocks::screens {
namespace {

using boot::testing::DrawnFrame;

// Shows a confirm dialog by one of three routes and finds the pixels its texts cover by drawing it
// twice, once with the texts and once with them emptied. The case's parameter picks the route and
// the strings. ShowDialog prepares the device, starts the game and returns the dialog, or null if
// a screen on the way did not come. LeaveOnlyTheDialog has to run before the first frame is taken,
// since anything else that moved between the two frames would count as text.
enum class Use { Message, UpdatePrompt, NameRefusal };

// The name becomes part of the test's name and of the PNG's file name, so it has to be unique and
// made of letters, digits or underscores. A name refusal leaves the other strings empty, because
// that dialog's texts come from the game.
struct DialogText {
    const char* name;
    Use use;
    const char* title = "";
    const char* text = "";
    const char* yes = "";  // the captions of a message's buttons
    const char* no = "";
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const DialogText& text, std::ostream* out) { *out << text.name; }

class DialogTextTest : public boot::testing::AppTest, public ::testing::WithParamInterface<DialogText> {
protected:
    ConfirmDialog* ShowDialog() {
        const DialogText& param = GetParam();
        if (param.use == Use::UpdatePrompt) {
            // The record is dumped to a string of its own and stored as the value of
            // MasterUpdateApp, so the file holds JSON within JSON.
            auto update = json::Json{{"latestVersion", "1.1.0"}, {"forceDisplay", true}, {"title", param.title},
                                     {"message", param.text}, {"url", "https://example.com/store"}};
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before its path is handed on.
            std::ofstream(folder / "remote.json") << json::Dump(json::Json{{"MasterUpdateApp", json::Dump(update)}});
            remoteConfig = (folder / "remote.json").string();
        }
        ReturningPlayer();
        Start(true);
        if (!WaitShown<Home>()) return nullptr;
        switch (param.use) {
            case Use::Message:
                // Nothing taps these buttons; their captions are two more texts that have to fit.
                Gui().Show<ConfirmDialog>(ConfirmArg::Build(param.title, param.text,
                                                            {ButtonArg::Build(param.yes, true, nullptr),
                                                             ButtonArg::Build(param.no, true, nullptr)}));
                break;
            case Use::UpdatePrompt:
                // Waits until the record carries the version written to remote.json, which shows
                // that the config has reached the master data.
                if (!StepUntilFromWorker([] { return data::Data::Get<data::MasterUpdateApp>()->latestVersion == "1.1.0"; }))
                    return nullptr;
                // Leaves the prompt ten frames to open by itself before Settings is tapped to
                // bring it up.
                Frames(10);
                if (!Shown<ConfirmDialog>()) Tap("GUI/GroupScene/Home/Settings");  // the values came after the home screen
                break;
            case Use::NameRefusal: {
                Tap("GUI/GroupScene/Home/Buttons/PlayerName");
                EditNameDialog* editor = WaitShown<EditNameDialog>();
                if (!editor) return nullptr;
                Tap(editor->ipName->Owner());
                // The word has to be one the name check refuses, or Ok brings no dialog and the
                // wait at the end returns null.
                engine->AddTypedText("shit");
                Frames(1);
                Tap("GUI/GroupDialog/EditName/Card/Ok");
                break;
            }
        }
        return WaitShown<ConfirmDialog>();
    }
    // Only the dialog is drawn from now on, so nothing else changes between two frames.
    void LeaveOnlyTheDialog(ConfirmDialog& dialog) {
        Find("GUI/GroupScene")->SetActive(false);
        // The dialog's parent has to stay active for the dialog to be drawn, so its other children
        // are switched off one by one.
        platform::SceneObject& dialogs = *dialog.Owner().Parent();
        for (std::size_t i = 0; i < dialogs.ChildCount(); ++i) {
            if (&dialogs.Child(i) != &dialog.Owner()) dialogs.Child(i).SetActive(false);
        }
    }
};

TEST_P(DialogTextTest, EveryTextStaysOnTheCard) {
    ConfirmDialog* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    LeaveOnlyTheDialog(*dialog);
    const auto shot = std::filesystem::current_path() / (std::string("dialog-text-") + GetParam().name + ".png");
    std::optional<DrawnFrame> withTexts = DrawnFrame::Shoot(*app, shot);
    ASSERT_TRUE(withTexts);
    std::vector<platform::Text*> texts;
    dialog->Owner().GetComponentsInChildren(texts, true);
    // Only the strings go; the card and its buttons are still drawn and cancel out in the
    // comparison.
    for (auto* text : texts) text->text.clear();
    std::optional<DrawnFrame> without = DrawnFrame::Shoot(*app, folder / "without.png");
    ASSERT_TRUE(without);

    const SDL_Rect card = boot::testing::ScreenRect(engine->MainCamera(), *dialog->Content->Owner().Parent());
    int onCard = 0, offCard = 0;
    for (int y = 0; y < withTexts->Height(); ++y) {
        for (int x = 0; x < withTexts->Width(); ++x) {
            if (withTexts->Same(*without, x, y)) continue;
            // The conditional picks one of the two counters, and the increment applies to that
            // one.
            ++(boot::testing::Inside(card, x, y) ? onCard : offCard);
        }
    }
    // Without this lower bound the test would pass when no text is drawn at all: the frames would
    // be equal and offCard would be 0.
    EXPECT_GT(onCard, 500) << "the texts are drawn";
    EXPECT_EQ(offCard, 0) << "pixels of text beyond the card; see " << shot;
}

constexpr const char* kEnglish =
    "This version brings two new modes, a night theme for late games and many small fixes. Update now to keep your "
    "best scores on the shared rankings and to play with your friends.";
constexpr const char* kGerman =
    "Die Datenschutzgrundverordnungsinformationsbroschüre und die Rechtsschutzversicherungsgesellschaften bitten um "
    "Aufmerksamkeit: Aktualisierungsbenachrichtigung!";
// One run of 91 characters without a space, so wrapping at spaces alone cannot keep it on the
// card.
constexpr const char* kUnbroken = "Pneumonoultramicroscopicsilicovolcanoconiosis_Pneumonoultramicroscopicsilicovolcanoconiosis";
constexpr const char* kJapanese =
    "新しいバージョンが利用可能です。ストアで更新すると、新しいモードとテーマで遊べます。今すぐ更新しますか？";
constexpr const char* kRussian =
    "Это имя недопустимо. Пожалуйста, выберите другое имя для таблицы рекордов и попробуйте ещё раз чуть позже.";
// Family emoji joined from several code points, skin tones and flags made of pairs: one visible
// sign is often more than one code point.
constexpr const char* kEmoji = "🎉🎉🎉 👨‍👩‍👧👨‍👩‍👧👨‍👩‍👧👍🏽👍🏽👍🏽🇩🇪🇫🇷🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉";

// Six texts run both as a message and as an update prompt, and the refusal runs once, which makes
// 13 cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTextTest,
    ::testing::Values(
        DialogText{"MessageEnglish", Use::Message, "A new version is ready for you to download", kEnglish, "Update now",
                   "Remind me later"},
        DialogText{"MessageGerman", Use::Message, "Aktualisierungsbenachrichtigung", kGerman, "Aktualisieren",
                   "Vielleicht später"},
        DialogText{"MessageUnbrokenWord", Use::Message, "Supercalifragilisticexpialidocious", kUnbroken,
                   "Supercalifragilistic", "Antidisestablishment"},
        DialogText{"MessageJapanese", Use::Message, "新しいバージョンがあります", kJapanese, "今すぐ更新する", "あとで"},
        DialogText{"MessageRussian", Use::Message, "Доступно обновление приложения", kRussian, "Обновить сейчас",
                   "Напомнить позже"},
        DialogText{"MessageEmoji", Use::Message, "🎉🎉🎉🎉🎉 New 🎉🎉🎉🎉🎉🎉🎉🎉", kEmoji, "👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽", "🎉🎉🎉🎉🎉🎉🎉"},
        DialogText{"UpdatePromptEnglish", Use::UpdatePrompt, "A new version is ready for you to download", kEnglish},
        DialogText{"UpdatePromptGerman", Use::UpdatePrompt, "Aktualisierungsbenachrichtigung", kGerman},
        DialogText{"UpdatePromptUnbrokenWord", Use::UpdatePrompt, "Supercalifragilisticexpialidocious", kUnbroken},
        DialogText{"UpdatePromptJapanese", Use::UpdatePrompt, "新しいバージョンがあります", kJapanese},
        DialogText{"UpdatePromptRussian", Use::UpdatePrompt, "Доступно обновление приложения", kRussian},
        DialogText{"UpdatePromptEmoji", Use::UpdatePrompt, "🎉🎉🎉🎉🎉 New 🎉🎉🎉🎉🎉🎉🎉🎉", kEmoji},
        DialogText{"NameRefusal", Use::NameRefusal}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::screens
