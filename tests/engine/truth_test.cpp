/*
 * Pins down the truth rules set_on, flag_on and switch_on over every JSON kind. kCases gives each
 * value with its expected set and flag results, and the first test checks both rules on each one.
 * The second test wraps each value as {"k": value} and expects switch_on to match flag_on. It also
 * expects switch_on to be true when the key is absent or the block is not an object.
 */
#include "engine/truth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace omra {
namespace {

struct TruthCase {
  const char* name;
  Json value;
  bool set;
  bool flag;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two rules differ on several values: 0.0 is a flag but not set, the texts "0" and "false" and
// a non-empty array or object are set but not a flag, and NaN is both.
const TruthCase kCases[] = {
    {"null", nullptr, false, false},
    {"true", true, true, true},
    {"false", false, false, false},
    {"int 0", 0, false, false},
    {"int -3", -3, true, true},
    {"unsigned 2", 2u, true, true},
    {"double 0.0", 0.0, false, true},
    {"double 0.5", 0.5, true, true},
    {"double NaN", kNaN, true, true},
    {"empty text", "", false, false},
    {"text 0", "0", true, false},
    {"text false", "false", true, false},
    {"empty array", Json::array(), false, false},
    {"array", Json::array({0}), true, false},
    {"empty object", Json::object(), false, false},
    {"object", Json{{"a", 0}}, true, false},
};

TEST(TruthRules, SetAndFlagRulesOverEveryKind) {
  for (const TruthCase& c : kCases) {
    EXPECT_EQ(set_on(c.value), c.set) << c.name;
    EXPECT_EQ(flag_on(c.value), c.flag) << c.name;
  }
}

TEST(TruthRules, SwitchRuleTakesAbsenceAsOn) {
  for (const TruthCase& c : kCases) {
    // Only the value under "k" varies, so any difference from flag_on comes from how switch_on
    // reads a present member.
    const Json params{{"k", c.value}};
    EXPECT_EQ(switch_on(params, "k"), c.flag) << c.name;
  }
  EXPECT_TRUE(switch_on(Json::object(), "k"));
  EXPECT_TRUE(switch_on(Json{{"other", false}}, "k"));
  // A parameter block that is not an object has no members at all.
  EXPECT_TRUE(switch_on(Json(false), "k"));
  EXPECT_TRUE(switch_on(Json(nullptr), "k"));
  EXPECT_TRUE(switch_on(Json::array({false}), "k"));
}

}  // namespace
}  // namespace omra
