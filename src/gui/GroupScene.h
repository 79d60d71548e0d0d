#pragma once
// The group of full-screen windows.
#include "gui/Group.h"

namespace blocks::gui {

class GroupScene : public Group {};

}  // namespace blocks::gui
