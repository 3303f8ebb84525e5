/*
 * Decides what the task card's editors read and store. Values live under "ts"[task][key] in the
 * working copy. resolve_param falls back to the task defaults, and set_ts_value is the single
 * writer, turning missing or non-object levels into objects on the way. The row helpers convert
 * between stored JSON and what a widget shows: numbers or numeric text for "so", and text or whole
 * integers for "text". The option builders turn a descriptor's "ds" list, the "tien_son" list and
 * the general choices into ChoiceOptions.
 */
#include "settings/task_card.h"

#include <charconv>
#include <cmath>
#include <string>

#include "data/json_fields.h"
#include "engine/truth.h"
#include "settings/json_int.h"
#include "toolkit/format.h"

namespace omra {
namespace {

// Replaces a member that is missing or not an object with an empty object, dropping any scalar or
// array it held. Returns a reference into the parent.
Json& object_member(Json& parent, std::string_view key) {
  Json& m = parent[std::string(key)];
  if (!m.is_object()) m = Json::object();
  return m;
}

double number_or(const Json& v, double fallback) {
  return v.is_number() ? v.get<double>() : fallback;
}

// A text as it is, a number in its JSON form, anything else empty.
std::string label_of(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return dump_json(v);
  return {};
}

}  // namespace

void set_ts_value(Json& working, std::string_view task, std::string_view key, Json value) {
  if (!working.is_object()) working = Json::object();
  // Each level becomes an object before the write. For example, a "ts" of 3 is replaced by {} and
  // then receives [task][key].
  Json& ts = object_member(working, "ts");
  Json& block = object_member(ts, task);
  block[std::string(key)] = std::move(value);
}

Json resolve_param(const Json& working, std::string_view task, std::string_view key,
                   const Json& defaults) {
  // json_member lets a missing or non-object "ts" or task block fall through to the defaults.
  const Json& block = json_member(json_member(working, "ts"), task);
  if (block.is_object()) {
    const auto it = block.find(key);
    if (it != block.end()) return *it;
  }
  if (defaults.is_object()) {
    const auto it = defaults.find(key);
    if (it != defaults.end()) return *it;
  }
  return nullptr;
}

bool header_switch_on(const Json& working, std::string_view member, std::string_view task) {
  return flag_on(json_member(json_member(working, member), task));
}

void set_header_switch(Json& working, std::string_view member, std::string_view task, bool on) {
  if (!working.is_object()) working = Json::object();
  object_member(working, member)[std::string(task)] = on;
}

bool is_row_type(std::string_view type) {
  return type == "bat" || type == "so" || type == "chon" || type == "phap" || type == "diem" ||
         type == "text" || type == "tuong1";
}

double so_shown_value(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return 0;
  std::string_view s = value.get_ref<const std::string&>();
  // from_chars accepts a leading "-" but not "+", so the "+" is dropped first. "+2.5" shows as
  // 2.5.
  if (s.starts_with('+')) s.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // Empty, unparsable or partly numeric text shows as 0. "12kg" parses only "12", fails the end
  // check and gives 0.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return 0;
  return d;
}

SoRange so_range(const Json& descriptor) {
  return SoRange{number_or(json_member(descriptor, "min"), 0),
                 number_or(json_member(descriptor, "max"), 999999),
                 number_or(json_member(descriptor, "buoc"), 1)};
}

Json so_stored_value(double v) {
  // JSON has no NaN or infinity, so those values are stored as null.
  if (!std::isfinite(v)) return nullptr;
  return v;
}

std::string text_initial(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // A value that is not text seeds the buffer with its JSON text, so the integer 42 starts as
  // "42".
  return dump_json(value);
}

std::optional<std::int64_t> parse_strict_i64(std::string_view text) {
  std::string_view digits = text;
  const bool negative = digits.starts_with('-');
  if (negative || digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  // Only ASCII digits may follow the optional sign, so " 7", "1e3" and "0x10" stay text.
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // Parsing the sign with the digits keeps the most negative value in range.
  std::string signed_digits = negative ? "-" : "";
  signed_digits.append(digits);
  std::int64_t v = 0;
  const auto [end, ec] =
      std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), v);
  // Digits beyond the range, like 9223372036854775808, make from_chars fail, and the text is kept
  // as text.
  if (ec != std::errc() || end != signed_digits.data() + signed_digits.size()) return std::nullopt;
  return v;
}

Json text_stored_value(std::string_view text) {
  if (const auto v = parse_strict_i64(text)) return json_int(*v);
  return std::string(text);
}

ChoiceOptions chon_options(const Json& descriptor) {
  ChoiceOptions out;
  const Json& ds = json_member(descriptor, "ds");
  if (!ds.is_array()) return out;
  for (const Json& e : ds) {
    // Each "ds" element is read as [value, label], and a label that is neither text nor a number
    // shows empty. Any other element still adds an empty option with a null value, so option
    // positions match "ds".
    if (e.is_array() && !e.empty()) {
      out.push_back({label_of(json_element(e, 1)), e[0], std::nullopt});
    } else {
      out.push_back({"", nullptr, std::nullopt});
    }
  }
  return out;
}

ChoiceOptions phap_options() {
  return {{std::string(param_text::kStrongest), json_int(-1), std::nullopt},
          {std::string(param_text::kUnused), json_int(0), std::nullopt}};
}

ChoiceOptions diem_options(const Json& tien_son) {
  ChoiceOptions out;
  if (!tien_son.is_array()) return out;
  for (const Json& e : tien_son) {
    // An element without "id" offers 0 as its value.
    Json id = json_int(0);
    if (e.is_object()) {
      const auto it = e.find("id");
      if (it != e.end()) id = *it;
    }
    const std::string label = fill_template(
        param_text::kDiemLabel,
        {json_string(e, "ten"), std::to_string(json_i64(e, "x")), std::to_string(json_i64(e, "y")),
         std::to_string(json_i64(e, "cleared")), std::to_string(json_i64(e, "tong"))});
    out.push_back({label, std::move(id), std::nullopt});
  }
  return out;
}

ChoiceOptions tuong1_options(const GeneralChoices& generals) {
  ChoiceOptions out;
  // The "strongest" option stores -1 and always comes first, ahead of every general's id.
  out.push_back({std::string(param_text::kStrongest), json_int(-1), std::nullopt});
  for (const GeneralChoice& g : generals)
    out.push_back({g.label, json_int(g.gi), make_image_key(g.gioi, g.icon)});
  return out;
}

ChoiceOptions options_for_type(std::string_view type, const Json& descriptor, const Json& tien_son,
                               const GeneralChoices& generals) {
  if (type == "chon") return chon_options(descriptor);
  if (type == "phap") return phap_options();
  if (type == "diem") return diem_options(tien_son);
  if (type == "tuong1") return tuong1_options(generals);
  // Types without a list, including unknown ones, get no options.
  return {};
}

}  // namespace omra
