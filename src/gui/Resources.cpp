/*
 * Maps a window class to the group and template path of its table row. FindMeta first looks among
 * the classes already bound, then matches the class's name against the rows and keeps the result.
 * The table and the bound metas are statics inside functions, made on first use, so a Registry
 * call during static initialisation still lands after the built-in rows.
 */
#include "gui/Resources.h"

#include <stdexcept>
#include <unordered_map>

#include "base/TypeName.h"
#include "gui/GroupDialog.h"
#include "gui/GroupScene.h"

namespace blocks::gui {

namespace {

std::vector<Resources::Row> GameWindows() {
    const std::type_index dialog = typeid(GroupDialog);
    const std::type_index scene = typeid(GroupScene);
    return {
        {"ConfirmDialog", dialog, "Dialogs/Confirm"},
        {"EditNameDialog", dialog, "Dialogs/EditName"},
        {"EnjoyingDialog", dialog, "Enjoying/Enjoying"},
        {"FinishGame", dialog, "FinishGame/FinishGame"},
        {"Game", scene, "Game/Game"},
        {"GDPR", scene, "GDPR/GDPR"},
        {"Home", scene, "Home/Home"},
        {"MenuInHome", dialog, "Home/MenuInHome"},
        {"LeaderBoardDialog", dialog, "LeaderBoard/LeaderBoardDialog"},
        {"MenuInGame", dialog, "MenuInGame/MenuInGame"},
        {"RateMeDialog", dialog, "RateMe/RateMe"},
        {"ReviveDialog", dialog, "Revive/Revive"},
        {"MessageDialog", dialog, "GUI/Message"},
        {"StatisticsDialog", dialog, "Home/Statistics"},
    };
}

std::vector<Resources::Row>& Table() {
    static std::vector<Resources::Row> table = GameWindows();
    return table;
}

// Metas handed out so far; node storage keeps the references stable.
std::unordered_map<std::type_index, WindowMeta>& BoundMetas() {
    static std::unordered_map<std::type_index, WindowMeta> metas;
    return metas;
}

}  // namespace

void Resources::Registry(std::string windowName, std::type_index groupType, std::string path) {
    // Growing the vector can move its rows, so a reference into Rows() must not be kept across
    // this call.
    Table().push_back({std::move(windowName), groupType, std::move(path)});
}

const std::vector<Resources::Row>& Resources::Rows() { return Table(); }

const WindowMeta& Resources::FindMeta(const std::type_info& windowType) {
    auto& metas = BoundMetas();
    if (auto bound = metas.find(windowType); bound != metas.end()) return bound->second;
    std::string name = base::ClassName(windowType);
    // The first row of a name wins and a bound class keeps its meta: registering "Home" again adds
    // a row that no lookup reaches.
    for (const Row& row : Table()) {
        if (row.windowName != name) continue;
        return metas.emplace(windowType, WindowMeta{windowType, row.groupType, row.path, name}).first->second;
    }
    throw std::logic_error("No window table row for " + base::QualifiedName(windowType));
}

}  // namespace blocks::gui
