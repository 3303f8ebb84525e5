// Any bytes, read in each of the three readings: nothing may crash; the standard reading agrees
// with the JSON library on what is JSON and what it holds (below the nesting cap, which the
// library does not have, and without a NUL byte), and the other two differ from it only where
// they say they do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/json.h"
#include "data/json_reader.h"

namespace {

bool is_valid_utf8_throughout(const omra::Json& v) {
  try {
    (void)v.dump();  // the strict error handler throws on a string that is not UTF-8
    return true;
  } catch (const omra::Json::exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using omra::JsonFault;
  using omra::JsonReading;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto standard = omra::parse_json(text);
  const auto unique = omra::parse_json(text, JsonReading::unique_keys);
  const auto browser = omra::parse_json(text, JsonReading::browser);

  for (const auto* r : {&standard, &unique, &browser}) {
    if (*r) continue;
    const omra::JsonParseError& e = r->error();
    if (e.offset > size || e.line < 1 || e.column < 1 || e.message.empty()) __builtin_trap();
  }

  // The library also takes a NUL byte outside strings for the end of the text.
  const bool comparable = text.find('\0') == std::string_view::npos;
  if (comparable && (standard || standard.error().fault != JsonFault::too_deep)) {
    bool library_read = false;
    omra::Json library;
    try {
      library = omra::Json::parse(text.begin(), text.end());
      library_read = true;
    } catch (const omra::Json::exception&) {
    }
    if (library_read != static_cast<bool>(standard)) __builtin_trap();
    if (library_read && !omra::json_equal(library, *standard)) __builtin_trap();
  }

  // Refusing a key given twice is the only difference of the strict reading: before the first
  // one, both read alike.
  if (unique) {
    if (!standard || !omra::json_equal(*unique, *standard)) __builtin_trap();
  } else if (unique.error().fault != JsonFault::duplicate_key) {
    if (standard || standard.error().offset != unique.error().offset ||
        standard.error().fault != unique.error().fault)
      __builtin_trap();
  }

  // The browser's reading repairs, never refuses more, and what it gives is UTF-8 throughout.
  if (standard && (!browser || !omra::json_equal(*browser, *standard))) __builtin_trap();
  if (browser && !is_valid_utf8_throughout(*browser)) __builtin_trap();
  return 0;
}
