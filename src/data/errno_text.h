#pragma once
// The C library's text for an errno value, safe to ask from any thread (std::strerror may
// share one buffer between threads).

#include <string>

namespace omra {

// "No such file or directory" for ENOENT; what strerror gives for the same value.
std::string errno_text(int err);

}  // namespace omra
