// fmt's formatting, as the precompiled header and logging.h include it. fmt's header leaves the one
// instantiation that does all the work to every file that formats or logs, which then compiles
// and optimises fmt's whole formatter again; declared extern here, it is compiled once, in
// fmt_format.cpp. (Debian's libfmt has it too, but clang and GCC mangle its name differently.)
#pragma once
#include <fmt/format.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000 && !defined(FMT_HEADER_ONLY)
namespace fmt {
inline namespace v9 {
namespace detail {
extern template void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                      basic_format_args<buffer_context<type_identity_t<char>>>, locale_ref);
}  // namespace detail
}  // namespace v9
}  // namespace fmt
#endif
