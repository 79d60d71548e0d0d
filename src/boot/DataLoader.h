#pragma once
// Runs the data store's loader in the start-up scene: its start routine when the component
// starts and its per-frame delivery of fetched remote values.
#include "data/DataBehaviour.h"
#include "platform/core/Component.h"

namespace blocks::boot {

class DataLoader : public platform::Component {
public:
    explicit DataLoader(data::DataBehaviour& behaviour) : _behaviour(behaviour) {}
    data::DataBehaviour& Behaviour() const { return _behaviour; }

protected:
    void OnStart() override { _behaviour.Start(); }
    void OnUpdate(const platform::FrameTime&) override { _behaviour.Update(); }

private:
    data::DataBehaviour& _behaviour;
};

}  // namespace blocks::boot
