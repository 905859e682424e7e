// The HTTP status codes this layer and the routes answer with, by name.
#pragma once

namespace tavrix::http {

inline constexpr int kStatusContinue = 100;
inline constexpr int kStatusOk = 200;
inline constexpr int kStatusBadRequest = 400;
inline constexpr int kStatusUnauthorized = 401;
inline constexpr int kStatusForbidden = 403;
inline constexpr int kStatusNotFound = 404;
inline constexpr int kStatusMethodNotAllowed = 405;
inline constexpr int kStatusPayloadTooLarge = 413;
inline constexpr int kStatusUnsupportedMediaType = 415;
inline constexpr int kStatusUnprocessable = 422;
inline constexpr int kStatusHeaderFieldsTooLarge = 431;
inline constexpr int kStatusInternalError = 500;
inline constexpr int kStatusNotImplemented = 501;
inline constexpr int kStatusServiceUnavailable = 503;

}  // namespace tavrix::http
