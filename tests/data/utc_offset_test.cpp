#include "data/utc_offset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace omra {
namespace {

TEST(UtcOffset, ParsesDateOutput) {
  struct Case {
    std::string out;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"+0700\n", 25200},
      {"-0530", -19800},
      {"+0000", 0},
      {"+0545", 20700},
      {"+05:30", 25200},
      {"0700", 25200},
      {"", 25200},
      {"+AB30", 27000},
      {"+07XX", 25200},
      {"  -0100 ", -3600},
      {"x0100", 3600},
      {"+-130", -1800},
      // A field starting inside a two-byte character cannot be cut out.
      {"\xc3\xa9"
       "030",
       25200},
      {"+0\xc3\xa9"
       "0",
       25200},
      // A whole character inside one field only makes that field fall back.
      {"+\xc3\xa9"
       "30",
       27000},
      {"+07\xff"
       "0",
       25200},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_utc_offset(c.out), c.expected) << c.out;
}

TEST(UtcOffset, FallsBackWithoutDate) {
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(local_utc_offset(), kFallbackUtcOffset);
  setenv("PATH", saved.c_str(), 1);
}

TEST(UtcOffset, AsksTheSystemDateCommand) {
  setenv("TZ", "Asia/Kathmandu", 1);
  EXPECT_EQ(local_utc_offset(), 20700);
  setenv("TZ", "UTC", 1);
  EXPECT_EQ(local_utc_offset(), 0);
  unsetenv("TZ");
}

}  // namespace
}  // namespace omra
