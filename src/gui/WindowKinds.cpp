/*
 * Ties dialogs to the dialog group and scenes to the scene group, replacing Window's default.
 */
#include "gui/BaseDialog.h"
#include "gui/BaseScene.h"
#include "gui/GroupDialog.h"
#include "gui/GroupScene.h"

namespace blocks::gui {

std::type_index BaseDialog::GroupType() const { return typeid(GroupDialog); }
std::type_index BaseScene::GroupType() const { return typeid(GroupScene); }

}  // namespace blocks::gui
