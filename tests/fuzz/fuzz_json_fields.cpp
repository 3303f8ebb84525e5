// Any bytes, parsed and read through every lenient reader: nothing may crash or overflow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json.h"
#include "data/json_fields.h"
#include "data/json_reader.h"

// libFuzzer calls this once per input and the return value is always 0. A crash or a sanitizer
// report during the reads is what counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto doc = omra::parse_json(text);
  // Text that does not parse is still handed to parse_i64_text, so that parser meets raw arbitrary
  // bytes.
  if (!doc) {
    (void)omra::parse_i64_text(text);
    return 0;
  }
  const auto visit = [](const omra::Json& v) {
    (void)omra::to_i64(v);
    (void)omra::to_text(v);
    (void)omra::dump_json(v);
  };
  visit(*doc);
  if (doc->is_object()) {
    // Every key goes through every typed getter whatever its value's kind, so each getter also
    // meets values of the wrong kind.
    for (const auto& [key, value] : doc->items()) {
      (void)omra::json_i64(*doc, key);
      (void)omra::json_string(*doc, key);
      (void)omra::json_array(*doc, key);
      (void)omra::json_object(*doc, key);
      visit(value);
    }
  } else if (doc->is_array()) {
    for (const auto& value : *doc) visit(value);
  }
  (void)omra::json_equal(*doc, *doc);
  return 0;
}
