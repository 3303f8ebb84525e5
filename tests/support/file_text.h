#pragma once
// What a test's private output file holds, read without moving its offset.

#include <unistd.h>

#include <string>

namespace omra::test {

// Every byte of the file behind `fd`, from its start.
inline std::string file_text(int fd) {
  std::string out;
  char buf[65536];
  ssize_t n = 0;
  off_t at = 0;
  while ((n = ::pread(fd, buf, sizeof buf, at)) > 0) {
    out.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return out;
}

}  // namespace omra::test
