/*
 * Tests that percent_encode keeps only ASCII letters, digits and "-._~" and writes every other
 * byte as % followed by two uppercase hex digits, one escape per byte of UTF-8.
 */
#include "data/percent_encode.h"

#include <gtest/gtest.h>

#include <string>

namespace omra {
namespace {

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(percent_encode("abc.7"), "abc.7");
  EXPECT_EQ(percent_encode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(percent_encode("a b/c?d&e=f#g+%"), "a%20b%2Fc%3Fd%26e%3Df%23g%2B%25");
  EXPECT_EQ(percent_encode("tâm"), "t%C3%A2m");
  EXPECT_EQ(percent_encode(std::string("\0\xff", 2)), "%00%FF");
}

}  // namespace
}  // namespace omra
