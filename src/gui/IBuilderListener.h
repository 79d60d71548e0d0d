#pragma once
// What a builder reports its show and hide requests to: the group that handles it.
namespace blocks::gui {

class BaseBuilder;

class IBuilderListener {
public:
    virtual ~IBuilderListener() = default;
    virtual void OnWindowShow(BaseBuilder& builder) = 0;
    virtual void OnWindowHide(BaseBuilder& builder) = 0;
};

}  // namespace blocks::gui
