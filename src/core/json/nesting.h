// A bound on nesting, checked on the raw text before a recursive parser (nlohmann) sees it.
#pragma once
#include <string_view>

namespace tavrix::core::json {

// True when arrays and objects nest deeper than `limit` anywhere in `text`; strings, escapes
// included, are skipped. One linear scan, so a hostile peer or file cannot exhaust the stack of
// the parser that follows; the parser's own callback filter would rescan a whole object at each
// member's end, far too slow for a reply of 10,000 tags.
bool nested_deeper_than(std::string_view text, int limit);

}  // namespace tavrix::core::json
