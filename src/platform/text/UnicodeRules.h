#pragma once
// The back-end of the Unicode questions the text functions ask: ICU where it is installed,
// the generated table (TableRules.h) in the web build, which cannot carry ICU's data.
#if BLOCKS_TEXT_TABLE
#include "platform/text/TableRules.h"
namespace blocks::platform {
namespace unicode_rules = table_rules;
}
#else
#include "platform/text/IcuRules.h"
namespace blocks::platform {
namespace unicode_rules = icu_rules;
}
#endif
