// Endpoint parsing shared by this folder's socket code. Includes Asio: only .cpp files of this
// folder include it.
#pragma once
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace tavrix::devices::bacnet::detail {

// host:port (host possibly in brackets) into an endpoint; names are resolved, IPv4 first.
bool resolve_udp_endpoint(boost::asio::io_context& io, std::string_view destination,
                          boost::asio::ip::udp::endpoint& out, boost::system::error_code& ec);

// A literal address and port ("0.0.0.0:47808", "[::1]:0"); false when either does not read.
bool parse_socket_address(std::string_view text, boost::asio::ip::udp::endpoint& out);

}  // namespace tavrix::devices::bacnet::detail
