/*
 * Supplies, under the same fmt 9 condition as the header, the one vformat_to<char> definition that
 * including files link against.
 */
#include "core/fmt_format.h"

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000 && !defined(FMT_HEADER_ONLY)
namespace fmt {
inline namespace v9 {
namespace detail {
template void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                               basic_format_args<buffer_context<type_identity_t<char>>>, locale_ref);
}  // namespace detail
}  // namespace v9
}  // namespace fmt
#endif
