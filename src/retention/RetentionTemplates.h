#pragma once
// The looks of the rate-me dialogs, registered under their window paths.
namespace blocks::platform {
class SceneObject;
class TemplateRegistry;
}  // namespace blocks::platform

namespace blocks::retention {

void BuildEnjoyingDialog(platform::SceneObject& root);
void BuildRateMeDialog(platform::SceneObject& root);
void RegisterRetentionTemplates(platform::TemplateRegistry& templates);

}  // namespace blocks::retention
