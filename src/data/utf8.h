#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace omra {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool is_valid_utf8(std::string_view s);

// Describes the first fault of malformed UTF-8, for error messages; empty when valid.
std::string utf8_error(std::string_view s);

// One code point and its length in bytes; length 0 means the bytes at that offset are not
// well-formed UTF-8 (in the sense of is_valid_utf8).
struct Utf8Char {
  char32_t cp = 0;
  std::size_t len = 0;
};

// Decodes the code point that starts at byte `at` (which must be below s.size()).
Utf8Char decode_utf8(std::string_view s, std::size_t at);

// The length of the ill-formed sequence at byte `at` (where decode_utf8 gives length 0) that one
// U+FFFD stands for when bytes are decoded as a browser does: the longest start of a
// well-formed sequence found there, else the one byte.
std::size_t utf8_maximal_subpart(std::string_view s, std::size_t at);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append_utf8(std::string& out, char32_t cp);

// ASCII and Unicode white space (the White_Space property).
bool is_unicode_space(char32_t cp);

// The text without white space at either end; malformed bytes are kept as text.
std::string_view trim_unicode_space(std::string_view s);

}  // namespace omra
