/*
 * Keeps the logging dependency out of the header with the `Do` templates.
 */
#include "base/ActionExtensions.h"

#include "log/Log.h"

namespace blocks::base::detail {

void LogDroppedError(const char* what) { log::Error("Callback error dropped: {}", what); }

}  // namespace blocks::base::detail
