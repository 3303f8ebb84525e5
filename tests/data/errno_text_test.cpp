#include "data/errno_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace omra {
namespace {

// The same words as strerror, known values and unknown ones alike.
TEST(ErrnoText, SameAsStrerror) {
  for (const int err : {0, ENOENT, EACCES, EPIPE, ECONNREFUSED, 123456, -1})
    EXPECT_EQ(errno_text(err), std::strerror(err)) << err;
}

}  // namespace
}  // namespace omra
