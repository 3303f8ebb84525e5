#pragma once
// Small text helpers of the window: number grouping, templates, case and blanks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace omra {

// Decimal digits with "." between groups of three from the right, "-" before a negative
// value; the most negative value prints its whole magnitude.
std::string group_thousands(std::int64_t value);

// Each "{}" of the template in turn takes the next argument; spare "{}" stay as they are.
std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args);

// Unicode upper case of the whole text; bytes that are not valid UTF-8 are kept.
std::string upper_text(std::string_view s);

// The text without Unicode white space at either end.
std::string_view trim_blanks(std::string_view s);

}  // namespace omra
