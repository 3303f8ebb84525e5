#include "data/expected.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace omra {
namespace {

// A text error beside a text value must never be taken for the value.
static_assert(std::is_convertible_v<std::string, Expected<std::string, std::string>>);
static_assert(!std::is_convertible_v<Unexpected<std::string>, std::string>);

TEST(Expected, ATextErrorBesideATextValueNeedsUnexpected) {
  const Expected<std::string, std::string> value = std::string("key");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, "key");
  const Expected<std::string, std::string> error = Unexpected(std::string("why"));
  ASSERT_FALSE(error);
  EXPECT_EQ(error.error(), "why");
  EXPECT_EQ(error.value_or("none"), "none");
}

TEST(Expected, AnErrorOfItsOwnTypeConvertsByItself) {
  struct Refusal {
    std::string message;
  };
  const Expected<int, Refusal> refused = Refusal{"no"};
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "no");
  Expected<void, std::string> done;
  EXPECT_TRUE(done);
  done = std::string("failed");
  ASSERT_FALSE(done);
  EXPECT_EQ(std::move(done).error(), "failed");
}

}  // namespace
}  // namespace omra
