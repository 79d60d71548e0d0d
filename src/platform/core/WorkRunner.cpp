/*
 * Runs one step of a job and reduces every outcome to a bool: an empty or throwing step counts as
 * finished.
 */
#include "platform/core/WorkRunner.h"

#include <exception>

#include "log/Log.h"

namespace blocks::platform {

bool WorkRunner::RunStep(const Step& step) noexcept {
    try {
        return step && step();
    } catch (const std::exception& error) {
        log::Error("work off the frame failed: {}", error.what());
    } catch (...) {
        log::Error("work off the frame failed");
    }
    return false;
}

}  // namespace blocks::platform
