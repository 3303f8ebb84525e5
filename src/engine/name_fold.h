#pragma once
// Loose comparison of names the user typed: white space and letter case do not count.

#include <string>
#include <string_view>

namespace omra {

// The text without white space (ASCII and Unicode blanks) at either end.
std::string_view trim_space(std::string_view s);

// Runs of white space become one blank, the ends are trimmed and letters are lower-cased
// (ASCII and the Latin letters Vietnamese uses: "TRƯỜNG  Kích" → "trường kích").
std::string fold_name(std::string_view s);

}  // namespace omra
