#include "data/errno_text.h"

#include <string.h>

#include <cstdio>

namespace omra {
namespace {

// strerror_r returns the text (GNU) or fills the buffer and returns 0 (POSIX), depending on
// the C library; either way the text ends up here.
[[maybe_unused]] const char* strerror_r_text(const char* returned, const char*) {
  return returned;
}
[[maybe_unused]] const char* strerror_r_text(int returned, const char* buf) {
  return returned == 0 ? buf : nullptr;
}

}  // namespace

std::string errno_text(int err) {
  char buf[256] = {};
  if (const char* text = strerror_r_text(::strerror_r(err, buf, sizeof buf), buf)) return text;
  std::snprintf(buf, sizeof buf, "Unknown error %d", err);
  return buf;
}

}  // namespace omra
