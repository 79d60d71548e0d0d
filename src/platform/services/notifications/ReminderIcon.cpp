/*
 * Looks for the icon from the parent of the binary's folder, so /opt/x/bin leads to
 * /opt/x/share/icons; a failed check counts as no icon.
 */
#include "platform/services/notifications/ReminderIcon.h"

#include <system_error>

namespace blocks::platform {

std::string ReminderIcon(const std::filesystem::path& binaryFolder) {
    const auto file = binaryFolder.parent_path() / "share" / "icons" / "hicolor" / "256x256" / "apps" / "blocks.png";
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        return "file://" + std::filesystem::weakly_canonical(file, error).string();
    }
    return kDesktopEntry;
}

}  // namespace blocks::platform
