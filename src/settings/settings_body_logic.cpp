/*
 * Reads and writes the body's values in the working JSON. Switches live under "vars", the
 * threshold under the top-level "nguong_an_dan", and tasks are picked from the catalogue by
 * "nhom". Readers fall back to defaults on missing or mistyped members. Writers first replace any
 * non-object container with an empty object, dropping what was there.
 */
#include "settings/settings_body.h"

#include <string>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/truth.h"
#include "settings/json_int.h"

namespace omra {

std::optional<SwitchRow> phase_switch_row(std::string_view key) {
  // The first match wins, so a key listed in several sections takes the first one's caption and
  // default.
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows)
      if (row.key == key) return row;
  return std::nullopt;
}

bool switch_shown(const Json& working, std::string_view key, bool default_on) {
  const Json& vars = json_member(working, "vars");
  if (!vars.is_object()) return default_on;
  const auto it = vars.find(key);
  if (it == vars.end()) return default_on;
  // The stored value goes through set_on instead of being required to be a bool.
  return set_on(*it);
}

void set_switch(Json& working, std::string_view key, bool on) {
  if (!working.is_object()) working = Json::object();
  Json& vars = working["vars"];
  if (!vars.is_object()) vars = Json::object();
  vars[std::string(key)] = on;
}

double threshold_shown(const Json& working) {
  const Json& v = json_member(working, "nguong_an_dan");
  // A stored integer 65 reads as 65.0; a string "65" is not a number and shows 70.
  return v.is_number() ? v.get<double>() : kDefaultThreshold;
}

void set_threshold(Json& working, double value) {
  if (!working.is_object()) working = Json::object();
  working["nguong_an_dan"] = json_int(sat_from_double(value));
}

std::vector<Json> find_by_nhom(const Json::array_t& viec, std::string_view section) {
  std::vector<Json> out;
  for (const Json& task : viec)
    if (json_string(task, "nhom") == section) out.push_back(task);
  return out;
}

}  // namespace omra
