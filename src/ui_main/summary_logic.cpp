/*
 * Turns one player document into the overview's twenty summary rows, reading every member through
 * the json_fields helpers. account_summary picks the main city from "cities", uses an empty object
 * when "resources" is not an object, and builds each row through text_row for texts or figure_row
 * for numbers, the latter also storing shorter forms. blank_summary runs the same builder on an
 * empty document and then overwrites every value with the dash, so labels and colours match in
 * both states.
 */
#include "ui_main/summary.h"

#include <cstdint>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "data/unicode_text.h"
#include "toolkit/format.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

// "isMain": true, or any number that is not the integer 0 (a double, even 0.0, counts).
bool is_main_city(const Json& city) {
  const Json& m = json_member(city, "isMain");
  if (m.is_boolean()) return m.get<bool>();
  if (m.is_number_float()) return true;
  // The unsigned test comes before the integer test because an unsigned number also passes
  // is_number_integer; reading it as uint64 avoids converting a value above INT64_MAX.
  if (m.is_number_unsigned()) return m.get<std::uint64_t>() != 0;
  if (m.is_number_integer()) return m.get<std::int64_t>() != 0;
  return false;
}

const Json& main_city(const Json& cities) {
  // Allocated once and never freed, so the reference handed back stays valid for every caller.
  static const Json* const empty = new Json(Json::object());
  // An empty or non-array list yields the empty object; when no city is marked main, the first
  // entry is used, even if it is not an object.
  if (!cities.is_array() || cities.empty()) return *empty;
  for (const Json& c : cities) {
    if (is_main_city(c)) return c;
  }
  return cities.front();
}

// The total wraps like the game's own counters, through unsigned arithmetic, so an overflow
// is defined.
std::int64_t soldier_total(const Json& cities) {
  std::uint64_t total = 0;
  // Non-object cities and non-array soldier lists are skipped. Two counts of INT64_MAX sum through
  // uint64 to 2^64 − 2, which comes back as −2.
  if (!cities.is_array()) return 0;
  for (const Json& city : cities) {
    if (!city.is_object()) continue;
    const Json& soldiers = json_member(city, "soldiers");
    if (!soldiers.is_array()) continue;
    for (const Json& s : soldiers) total += static_cast<std::uint64_t>(json_i64(s, "count"));
  }
  return static_cast<std::int64_t>(total);
}

std::string guild_text(const Json& player) {
  const Json& g = json_member(player, "guild");
  // A string guild is shown as is, even when empty; an object with an empty name, or any other
  // type, shows the dash.
  if (g.is_string()) return g.get<std::string>();
  if (g.is_object()) {
    std::string name = json_string(g, "name");
    return name.empty() ? std::string(text::kDash) : name;
  }
  return std::string(text::kDash);
}

std::string activity_text(const Json& player) {
  const Json& h = json_member(player, "hoatLuc");
  // An object shows its "so" member, null shows nothing, and any other value is shown as dump_json
  // renders it.
  if (h.is_object()) return json_string(h, "so");
  if (h.is_null()) return {};
  return dump_json(h);
}

std::string or_dash(const std::string& s) {
  return s.empty() ? std::string(text::kDash) : s;
}

std::int64_t array_size(const Json& player, std::string_view key) {
  const Json& a = json_member(player, key);
  // A missing or non-array member counts as 0.
  return a.is_array() ? static_cast<std::int64_t>(a.size()) : 0;
}

SummaryRow text_row(std::string_view label, const std::string& value, std::string_view colour) {
  SummaryRow row;
  row.label = std::string(label);
  // Every value, text or figure, passes through display_text.
  row.value = display_text(value);
  row.colour = colour;
  return row;
}

// In the thousands form, or `plain` without separators.
SummaryRow figure_row(std::string_view label, std::int64_t value, std::string_view colour,
                      bool plain = false) {
  // The full value is grouped unless plain, but shorter_forms always gets the raw number, so plain
  // rows carry shorter forms too.
  SummaryRow row = text_row(label, plain ? std::to_string(value) : group_thousands(value), colour);
  row.shorter = shorter_forms("{}", {value});
  return row;
}

}  // namespace

Summary account_summary(const Json& player) {
  const Json& cities = json_member(player, "cities");
  const Json& city = main_city(cities);
  const Json& res_member = json_member(player, "resources");
  // Same never-freed empty object as in main_city, so res is valid for any document.
  static const Json* const no_resources = new Json(Json::object());
  const Json& res = res_member.is_object() ? res_member : *no_resources;
  // The main city's morale wins whenever that city has the member, whatever its type; otherwise
  // the player's own morale is used.
  const std::int64_t morale = (city.is_object() && city.contains("morale"))
                                  ? json_i64(city, "morale")
                                  : json_i64(player, "morale");
  // The stored level is shown one higher: a stored 4 shows as "… - 5"; sat_add is used for the +1.
  const std::string shown_level = std::to_string(sat_add(json_i64(player, "level"), 1));

  const std::int64_t population = json_i64(res, "population");
  const std::int64_t population_limit = json_i64(player, "populationLimit");
  // Population is the only text row with shorter forms, built from both raw numbers with the same
  // "{}/{}" pattern as its full value, so population 1200 and limit 5000 fill both slots.
  SummaryRow people = text_row(
      "Dân",
      fill_template("{}/{}", {group_thousands(population), group_thousands(population_limit)}),
      "grey");
  people.shorter = shorter_forms("{}/{}", {population, population_limit});

  // The four groups are the columns from left to right, five rows each; blank_summary takes its
  // labels and colours from this same layout.
  return {{
      {{
          text_row("NV", fill_template("{} - {}", {json_string(player, "name"), shown_level}),
                   "grey"),
          text_row("Thành", or_dash(json_string(city, "name")), "green"),
          text_row("Quan", or_dash(json_string(player, "officialTitle")), "grey"),
          figure_row("Lực chiến", json_i64(player, "power"), "purple"),
          text_row("Bang", guild_text(player), "grey"),
      }},
      {{
          figure_row("Xu", json_i64(player, "money"), "orange"),
          figure_row("Vàng", json_i64(res, "gold"), "green"),
          figure_row("Bạc", json_i64(res, "silver"), "green"),
          figure_row("Lương", json_i64(res, "food"), "grey"),
          figure_row("Gỗ", json_i64(res, "wood"), "grey"),
      }},
      {{
          figure_row("Đá", json_i64(res, "stone"), "grey"),
          figure_row("Đồng", json_i64(res, "iron"), "grey"),
          std::move(people),
          figure_row("Tâm", morale, "green", true),
          figure_row("Thư", json_i64(player, "reportUnread"), "grey", true),
      }},
      {{
          figure_row("Tướng", array_size(player, "generals"), "grey", true),
          figure_row("Túi", array_size(player, "bag"), "grey", true),
          figure_row("Tổng quân", soldier_total(cities), "peach"),
          text_row("Hoạt lực", activity_text(player), "purple"),
          figure_row("Uy danh", json_i64(player, "reputation"), "grey"),
      }},
  }};
}

Summary blank_summary() {
  // Building from an empty object keeps labels and colours identical to a real summary; only the
  // values and the shorter forms are replaced.
  Summary s = account_summary(Json::object());
  for (SummaryGroup& g : s) {
    for (SummaryRow& r : g) {
      r.value = std::string(text::kDash);
      r.shorter.clear();
    }
  }
  return s;
}

}  // namespace omra
