#pragma once
// Shared fixture: a headless engine on the fixed 60 Hz clock and a component that records
// its lifecycle hooks and hosts routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Engine.h"

namespace blocks::platform::testing {

class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = "") : _journal(journal), _tag(std::move(tag)) {}
    std::function<void()> onUpdate;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate(const FrameTime&) override {
        Note("update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) {
        if (_journal) _journal->push_back(_tag.empty() ? hook : _tag + ":" + hook);
    }
    std::vector<std::string>* _journal;
    std::string _tag;
};

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // declared first: components write to it until the engine is gone
    Engine engine;
    SceneObject& Add(std::string name = "Object") { return engine.Canvas().CreateChild(std::move(name)); }
    std::int64_t Frame() const { return engine.Time().frameCount; }
};

}  // namespace blocks::platform::testing
