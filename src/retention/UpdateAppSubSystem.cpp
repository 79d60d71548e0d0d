/*
 * Compares the announced version with the running one and prompts through the confirm dialog.
 * IsNeedUpdate is the plain comparison, and IsShowUpdateApp adds the display settings and the
 * memory of what was shown. ShowDialogUpdateApp checks neither, so a caller that wants those rules
 * must ask first. Prompting saves the announced version, which silences later prompts for it
 * unless repeating is on.
 */
#include "retention/UpdateAppSubSystem.h"

#include <charconv>

#include "data/Data.h"
#include "data/records/UpdateAppRecords.h"
#include "gui/ConfirmDialog.h"
#include "gui/GUI.h"
#include "log/Log.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"

namespace blocks::retention {

std::optional<std::vector<long long>> ParseVersion(const std::string& text) {
    std::vector<long long> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string::npos ? text.size() : dot;
        long long part = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [stop, error] = std::from_chars(first, last, part);
        // The stop test rejects a part such as 3b, where from_chars reads the 3 and halts at the
        // b. An empty part, as in 2..1 or after a closing dot, fails too, and so does a number too
        // large for long long.
        if (first == last || error != std::errc() || stop != last || part < 0) return std::nullopt;
        parts.push_back(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

bool IsGreaterVersion(const std::vector<long long>& newer, const std::vector<long long>& current) {
    for (std::size_t i = 0; i < std::max(newer.size(), current.size()); ++i) {
        // Reached only when all earlier parts are equal, so length decides last: 2.4.0 beats 2.4,
        // yet 2.5 beats 2.4.9 at its second part.
        if (i >= newer.size()) return false;
        if (i >= current.size()) return true;
        if (newer[i] != current[i]) return newer[i] > current[i];
    }
    return false;
}

void UpdateAppSubSystem::OnInject(const platform::Container& container) {
    _gui = container.Find<gui::GUI>();
    _app = container.Find<platform::AppServices>();
}

data::MasterUpdateApp* UpdateAppSubSystem::MasterUpdateApp() const { return data::Data::Get<data::MasterUpdateApp>(); }

data::UserUpdateApp* UpdateAppSubSystem::UserUpdateApp() const { return data::Data::Get<data::UserUpdateApp>(); }

bool UpdateAppSubSystem::IsNeedUpdate() const {
    const auto* master = MasterUpdateApp();
    if (!master || !_app) return false;
    auto latest = ParseVersion(master->latestVersion);
    auto running = ParseVersion(_app->Version());
    if (!latest || !running) {
        log::Warn("Update check skipped: version \"{}\" or \"{}\" is not 2 to 4 numbers", master->latestVersion,
                  _app->Version());
        return false;
    }
    return IsGreaterVersion(*latest, *running);
}

bool UpdateAppSubSystem::IsShowUpdateApp() const {
    if (!IsNeedUpdate()) return false;
    const auto* master = MasterUpdateApp();
    if (!master->forceDisplay) return false;
    if (master->repeatedly) return true;
    const auto* user = UserUpdateApp();
    // The texts are compared for equality, not by rank, so any newly announced version prompts
    // again. With no user record nothing counts as shown yet.
    return !user || user->displayedVersion != master->latestVersion;
}

void UpdateAppSubSystem::ShowDialogUpdateApp() {
    auto* master = MasterUpdateApp();
    if (!master || !_gui) return;
    std::vector<gui::ButtonArg> buttons;
    // A forced update gets no Later button, which leaves Update as the only one.
    if (!master->forceUpdate) buttons.push_back(gui::ButtonArg::Build(kLater, true, nullptr));
    buttons.push_back(gui::ButtonArg::Build(kUpdate, true, [this] { OpenUpdateApp(); }));
    _gui->Show<gui::ConfirmDialog>(gui::ConfirmArg::Build(master->title, master->message, buttons));
    // Saved once the dialog is requested, whichever button is pressed, so Later also counts as
    // having seen this version.
    if (auto* user = UserUpdateApp()) {
        user->displayedVersion = master->latestVersion;
        data::Data::Save(*user);
    }
}

void UpdateAppSubSystem::OpenUpdateApp() {
    const auto* master = MasterUpdateApp();
    if (master && _app) _app->OpenAddress(master->url);
}

}  // namespace blocks::retention
