#pragma once
// Small text helpers of the window: number grouping, templates, case and blanks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace omra {

// Decimal digits with "." between groups of three from the right, "-" before a negative
// value; the most negative value prints its whole magnitude.
std::string group_thousands(std::int64_t value);

// "1,23 tỷ": the value counted in tỷ (10^9) or triệu (10^6), the larger it reaches, with at
// most `decimals` digits after the comma and none that end in 0. The digits are cut, not
// rounded, so a figure never reads larger than it is; a whole part of a thousand tỷ or more is
// grouped. A value below a million is grouped as group_thousands does: that is its shortest.
std::string short_figure(std::int64_t value, int decimals);

// The forms to write a text of figures in when its exact form does not fit: the template
// filled with every figure written short at two, one, then no decimals, each form once; then
// the same in each larger unit the largest figure reaches ("nghìn tỷ", "triệu tỷ", "tỷ tỷ":
// 9.223.372.036.854.775.807 ends as "9,22 tỷ tỷ", "9,2 tỷ tỷ", "9 tỷ tỷ"); none when no
// figure reaches a million.
std::vector<std::string> shorter_forms(std::string_view tmpl,
                                       std::initializer_list<std::int64_t> figures);

// Each "{}" of the template in turn takes the next argument; spare "{}" stay as they are.
std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args);

// Unicode upper case of the whole text; bytes that are not valid UTF-8 are kept.
std::string upper_text(std::string_view s);

// The text without Unicode white space at either end.
std::string_view trim_blanks(std::string_view s);

}  // namespace omra
