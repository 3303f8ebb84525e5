/*
 * Names the section buttons: an icon looked up by group code in a fixed table, then a label. The
 * label is fixed for "nt" and "qt" and is otherwise the group's "ten".
 */
#include "settings/settings_frame.h"

#include <array>
#include <utility>

#include "data/json_fields.h"
#include "toolkit/format.h"

namespace omra {
namespace {

// A code missing from these 14 pairs falls back to "•" in section_icon.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kIcons{{
    {"thu_thap", "🎒"},
    {"qt", "🎁"},
    {"nt", "🏢"},
    {"ng", "🔬"},
    {"ll", "🎖"},
    {"xd", "🔨"},
    {"mx", "⛏"},
    {"ts", "🏯"},
    {"bc", "🌋"},
    {"th", "🗼"},
    {"sk", "🎉"},
    {"dn", "⚔"},
    {"nc", "🏰"},
    {"hn", "☀"},
}};

}  // namespace

std::string_view section_icon(std::string_view code) {
  for (const auto& [c, icon] : kIcons)
    if (c == code) return icon;
  return "•";
}

std::string section_label(std::string_view code, const Json& group) {
  if (code == "nt") return "NC Mọi Thành";
  if (code == "qt") return "Quà Thiếu";
  return json_string(group, "ten");
}

std::string section_button_text(const Json& group) {
  const std::string code = json_string(group, "ma");
  // A group whose "ma" is "qt" shows "🎁 Quà Thiếu", whatever its "ten".
  return fill_template("{} {}", {section_icon(code), section_label(code, group)});
}

std::string collect_button_text() {
  return fill_template(section_text::kCollectButton, {section_text::kCollectIcon});
}

}  // namespace omra
