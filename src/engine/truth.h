#pragma once
// The three rules that decide whether a settings or server value counts as on. Every reader of
// a switch names one of them, so the same value never means two things in two places.

#include <string_view>

#include "data/json.h"

namespace omra {

// Set rule: null off; a boolean its value; a number on when not 0 (NaN on); a text, array or
// object on when not empty.
inline bool set_on(const Json& v) {
  switch (v.type()) {
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return !(v.get<double>() == 0.0);
    case Json::value_t::string:
      return !v.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
    case Json::value_t::binary:
      return !v.empty();
    default:
      return false;
  }
}

// Flag rule: a boolean its value; an integer on when not 0; a number held as a double always on;
// every other kind, and absence, off.
inline bool flag_on(const Json& v) {
  switch (v.type()) {
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return true;
    default:
      return false;
  }
}

// Switch rule over a member of a parameter block: absent (or a block that is not an object) is
// on, a present member follows the flag rule.
inline bool switch_on(const Json& params, std::string_view key) {
  if (!params.is_object()) return true;
  const auto it = params.find(key);
  if (it == params.end()) return true;
  return flag_on(*it);
}

}  // namespace omra
