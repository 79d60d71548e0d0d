#pragma once
// The screens use the window manager's general message dialog by its short name.
#include "gui/ConfirmDialog.h"

namespace blocks::screens {

using gui::ButtonArg;
using gui::ConfirmArg;
using gui::ConfirmDialog;

}  // namespace blocks::screens
