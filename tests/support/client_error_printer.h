#pragma once
// How tests print a ClientError and its kind when an assertion fails: by name and in words,
// not as the raw bytes of the object.

#include <ostream>
#include <string_view>

#include "client/client_error.h"

namespace omra {

inline std::string_view error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::network:
      return "network";
    case ErrorKind::lost_write:
      return "lost_write";
    case ErrorKind::http_status:
      return "http_status";
    case ErrorKind::not_json:
      return "not_json";
    case ErrorKind::too_large:
      return "too_large";
    case ErrorKind::too_deep:
      return "too_deep";
    case ErrorKind::refused:
      return "refused";
    case ErrorKind::unexpected_reply:
      return "unexpected_reply";
    case ErrorKind::unknown_server:
      return "unknown_server";
    case ErrorKind::bad_setting:
      return "bad_setting";
    case ErrorKind::stopped:
      return "stopped";
    case ErrorKind::local_failure:
      return "local_failure";
  }
  return "?";
}

inline void PrintTo(ErrorKind kind, std::ostream* os) {
  *os << error_kind_name(kind);
}

// The message as it is (UTF-8), the code and status only when there are any.
inline void PrintTo(const ClientError& e, std::ostream* os) {
  *os << "ClientError{" << error_kind_name(e.kind) << ", \"" << e.message << "\"";
  if (e.code) *os << ", code \"" << *e.code << "\"";
  if (e.status) *os << ", status " << *e.status;
  *os << "}";
}

}  // namespace omra
