#pragma once
// The templates of the screens and dialogs, registered by their resource paths.
namespace blocks::platform {
class SceneObject;
class TemplateRegistry;
}  // namespace blocks::platform

namespace blocks::screens {

void RegisterScreenTemplates(platform::TemplateRegistry& templates);

// Template builders, one per window.
void BuildHome(platform::SceneObject& root);
void BuildGame(platform::SceneObject& root);
void BuildMenuInGame(platform::SceneObject& root);
void BuildFinishGame(platform::SceneObject& root);
void BuildEditNameDialog(platform::SceneObject& root);

}  // namespace blocks::screens
