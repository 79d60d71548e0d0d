#pragma once
// A headless engine with the window manager's root, and test windows named like rows of the
// window table. Windows write their hooks, with the frame number, to the fixture's journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/BaseDialog.h"
#include "gui/BaseScene.h"
#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GroupScene.h"
#include "gui/GuiRoot.h"
#include "gui/Transitions.h"
#include "platform/app/Engine.h"
#include "platform/di/Container.h"
#include "platform/ui/Image.h"

namespace blocks::gui::testing {

struct Journal {
    std::vector<std::string> lines;
    const platform::Engine* engine = nullptr;
    std::function<void(Window&)> inOnShow;  // what every window does in its OnShow, after noting it

    void Add(const std::string& line) { lines.push_back(line); }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    std::int64_t Frame() const { return engine->Time().frameCount; }
};

template <class Kind>
class ProbeWindow : public Kind {
public:
    void OnInject(const platform::Container& container) override {
        Kind::OnInject(container);
        _journal = container.Find<Journal>();
    }
    std::int64_t shownAt = -1, startShowingAt = -1, finishShowingAt = -1, startHidingAt = -1, finishHidingAt = -1;

    void OnShow(const base::Arguments&) override {
        shownAt = Note("OnShow");
        if (_journal && _journal->inOnShow) _journal->inOnShow(*this);
    }
    void OnHide(const base::Arguments&) override { Note("OnHide"); }
    void StartShowing() override { startShowingAt = Note("StartShowing"); }
    void FinishShowing() override { finishShowingAt = Note("FinishShowing"); }
    void StartHiding() override { startHidingAt = Note("StartHiding"); }
    void FinishHiding() override { finishHidingAt = Note("FinishHiding"); }

protected:
    std::int64_t Note(const char* hook) {
        if (!_journal) return -1;
        _journal->Add(std::string(this->Owner().Name()) + ":" + hook);
        return _journal->Frame();
    }

private:
    Journal* _journal = nullptr;
};

// Windows that keep the back key to themselves, as a game screen and its pause menu do.
template <class Kind>
class BackKeyProbe : public ProbeWindow<Kind> {
public:
    std::vector<std::int64_t> backKeyFrames;
    void OnBackKey() override { backKeyFrames.push_back(this->Note("OnBackKey")); }
};

class ConfirmDialog : public ProbeWindow<BaseDialog> {};   // animated, default back key (hides)
class MenuInGame : public BackKeyProbe<BaseDialog> {};     // animated
class MessageDialog : public ProbeWindow<BaseDialog> {};   // no animator
class Home : public ProbeWindow<BaseScene> {};             // animated
class Game : public BackKeyProbe<BaseScene> {};            // no animator
class EditNameDialog : public ProbeWindow<BaseDialog> {};  // its template is never registered
class NotInTable : public BaseDialog {};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : root(BuildGuiRoot(engine, engine.Canvas())) {
        journal.engine = &engine;
        engine.Injector().Bind(root.gui);
        engine.Injector().Bind(journal);
        RegisterTemplates();
        engine.Injector().InjectInto(engine.Canvas());
        engine.Step();
    }

    void RegisterTemplates() {
        auto& templates = engine.Templates();
        templates.Register("Dialogs/Confirm", [](platform::SceneObject& root) {
            root.AddComponent<ConfirmDialog>();
            AddDialogTransitions(root);
        });
        templates.Register("MenuInGame/MenuInGame", [](platform::SceneObject& root) {
            root.AddComponent<MenuInGame>();
            AddDialogTransitions(root);
        });
        templates.Register("GUI/Message", [](platform::SceneObject& root) { root.AddComponent<MessageDialog>(); });
        templates.Register("Home/Home", [](platform::SceneObject& root) {
            root.AddComponent<Home>();
            AddSceneTransitions(root);
        });
        templates.Register("Game/Game", [](platform::SceneObject& root) { root.AddComponent<Game>(); });
    }

    // Steps until the group has no transition running (at most `limit` frames).
    void Settle(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            engine.Step();
            if (!root.scenes.InTransition() && !root.dialogs.InTransition() && !root.scenes.PendingLoadCount() &&
                !root.dialogs.PendingLoadCount())
                return;
        }
        FAIL() << "transitions did not settle";
    }

    template <class T>
    std::shared_ptr<Builder<T>> ShowSettled() {
        auto builder = gui().Show<T>();
        Settle();
        return builder;
    }

    void PressBack() { engine.SetKey(platform::Key::Back, true); }
    void ReleaseBack() { engine.SetKey(platform::Key::Back, false); }

    static int Index(const platform::Component& component) { return component.Owner().SiblingIndex(); }
    int OverlayIndex() const { return Index(root.overlay); }
    GUI& gui() { return root.gui; }

    Journal journal;  // first: windows write to it until the engine is gone
    platform::Engine engine;
    GuiRoot root;
};

}  // namespace blocks::gui::testing
