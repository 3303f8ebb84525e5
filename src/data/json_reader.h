#pragma once
// JSON text read into the program's JSON value, in one of three readings: the standard one for
// the program's own settings, one that also refuses a key given twice, for the files whose
// members must never be lost without a word, and a browser's, for what the game server sends.
// An error says where the text went wrong and how, never what the text there is: it may be a
// password.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/expected.h"
#include "data/json.h"

namespace omra {

inline constexpr std::size_t kMaxJsonDepth = 512;

enum class JsonReading : std::uint8_t {
  // RFC 8259; of a key given twice in one object the last value wins.
  standard,
  // As standard, but a key given twice in one object is a fault: the first value would be lost
  // without a word, and with the next save for good.
  unique_keys,
  // As a browser's JSON.parse reads a reply after decoding its bytes: bytes that are not UTF-8
  // and lone surrogates (also as \u escapes) become U+FFFD, a number past the double range is
  // the largest double of its sign, and of a key given twice the last value wins.
  browser,
};

enum class JsonFault : std::uint8_t {
  // The text ends where a value, a member or a closing bracket belongs.
  unexpected_end,
  unexpected_character,
  // The text ends inside a string (its position is where the string opens).
  unclosed_string,
  // A control character (below U+0020) inside a string, where only its escape may stand.
  control_character,
  bad_escape,
  // A \u escape of one half of a UTF-16 surrogate pair without the other.
  lone_surrogate,
  // Bytes that are not UTF-8.
  invalid_utf8,
  bad_number,
  // A number past the double range.
  number_out_of_range,
  // Arrays and objects nested deeper than allowed.
  too_deep,
  // Something after the value.
  trailing_text,
  // A key given twice in one object (unique_keys only).
  duplicate_key,
};

struct JsonParseError {
  JsonFault fault = JsonFault::unexpected_end;
  // The byte offset of the fault, and its line and column, both counted from 1; the column
  // counts characters (an ill-formed byte sequence counts as one).
  std::size_t offset = 0;
  std::size_t line = 1;
  std::size_t column = 1;
  // The key given twice, for duplicate_key.
  std::string key;
  // The fault and its line and column, for a log line, e.g. "khoá \"user\" lặp lại ở dòng 3,
  // cột 5": nothing of the text but a duplicate key.
  std::string message;
};

// One JSON value, white space around it allowed (and a byte order mark before it). Arrays and
// objects nested deeper than max_depth are a fault: nothing later can exhaust the stack on them.
Expected<Json, JsonParseError> parse_json(std::string_view text,
                                          JsonReading reading = JsonReading::standard,
                                          std::size_t max_depth = kMaxJsonDepth);

}  // namespace omra
