/*
 * Tests reading extended task codes from a catalogue. Only entries whose "ma" is text and whose
 * "tp" is the boolean true count, in catalogue order. The built-in catalogue is checked for the
 * engine's tasks.
 */
#include "engine/extended_catalogue.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

TEST(ExtendedCatalogue, CodesOfEntriesMarkedTpTrue) {
  const Json catalogue = Json::array({
      {{"ma", "b"}, {"tp", true}},
      {{"ma", "a"}, {"tp", true}},
      {{"ma", "c"}, {"tp", 1}},
      {{"ma", "d"}, {"tp", "true"}},
      {{"ma", "e"}, {"tp", false}},
      {{"ma", "f"}},
      {{"ma", 7}, {"tp", true}},
      "not an entry",
  });
  // Catalogue order, not key order; only the boolean true counts.
  EXPECT_EQ(extended_codes_in(catalogue), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(extended_codes_in(Json::object()).empty());
}

TEST(ExtendedCatalogue, BuiltInCatalogueMarksTheEngineTasks) {
  for (const char* code :
       {"qua_thieu", "noi_chinh_moi", "xay_dung", "nghien_cuu", "luyen_linh", "dao_mo_xu"})
    EXPECT_TRUE(is_extended_task(code)) << code;
  // The empty code is not an extended task.
  EXPECT_FALSE(is_extended_task(""));
}

}  // namespace
}  // namespace omra
