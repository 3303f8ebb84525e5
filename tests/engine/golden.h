#pragma once
// Whole-round transcripts compared with files in tests/engine/golden.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace omra::test {

// Compares `actual` with tests/engine/golden/<name>.txt; OMRA_UPDATE_GOLDEN=1 rewrites the file
// instead.
inline void expect_golden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(OMRA_ENGINE_GOLDEN_DIR) + "/" + name + ".txt";
  const char* update = std::getenv("OMRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path << " is missing; run with OMRA_UPDATE_GOLDEN=1 to write it";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden file " << path;
}

}  // namespace omra::test
