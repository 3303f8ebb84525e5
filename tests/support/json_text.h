#pragma once
// JSON written in a test as text.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "data/json.h"
#include "data/json_reader.h"

namespace omra::test {

// The parsed text; a test whose own text does not parse ends at once, saying which.
inline Json j(const char* text) {
  auto parsed = parse_json(text);
  if (!parsed) {
    std::fprintf(stderr, "test JSON does not parse: %s\n", text);
    std::abort();
  }
  return std::move(*parsed);
}

}  // namespace omra::test
