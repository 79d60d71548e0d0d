#pragma once
// Tells players about a newer published version: the update button and marker, a prompt
// through the confirm dialog (once per announced version unless asked to repeat), and the
// store page.
#include <optional>
#include <string>
#include <vector>

#include "base/BaseSubSystem.h"

namespace blocks::data {
struct MasterUpdateApp;
struct UserUpdateApp;
}  // namespace blocks::data
namespace blocks::gui {
class GUI;
}
namespace blocks::platform {
class AppServices;
}

namespace blocks::retention {

// A version of two to four dot-separated non-negative numbers; nothing for any other text.
std::optional<std::vector<long long>> ParseVersion(const std::string& text);
// Whether `newer` is strictly greater, comparing from the left; a missing part is lower than
// any present one, so 2.4 is lower than 2.4.0.
bool IsGreaterVersion(const std::vector<long long>& newer, const std::vector<long long>& current);

class UpdateAppSubSystem : public base::BaseSubSystem {
public:
    static constexpr const char* kLater = "Later";
    static constexpr const char* kUpdate = "Update";

    void OnInject(const platform::Container& container) override;

    data::MasterUpdateApp* MasterUpdateApp() const;
    data::UserUpdateApp* UserUpdateApp() const;

    bool IsNeedUpdate() const;
    bool IsShowUpdateApp() const;
    void ShowDialogUpdateApp();
    void OpenUpdateApp();

private:
    gui::GUI* _gui = nullptr;
    platform::AppServices* _app = nullptr;
};

}  // namespace blocks::retention
