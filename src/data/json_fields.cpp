/*
 * Turns loosely typed JSON members into integers and text without ever failing. json_member falls
 * back to null, and each reader maps null or an unexpected kind to 0, an empty string or an empty
 * container. Numbers become integers through saturating conversions, and strings through a strict
 * whole-text decimal parser, so malformed or overflowing text gives 0.
 */
#include "data/json_fields.h"

#include "data/saturating.h"

namespace omra {

std::int64_t parse_i64_text(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A lone sign or empty text has no digits and reads as 0.
  if (s.empty()) return 0;
  for (const char c : s)
    if (c < '0' || c > '9') return 0;
  std::int64_t acc = 0;
  // Fifteen digits stay below 10^15, far under the int64 limit of about 9.2e18, so no overflow
  // check is needed; "-123" accumulates 123 and returns -123.
  if (s.size() <= 15) {
    for (const char c : s) acc = acc * 10 + (c - '0');
    return negative ? -acc : acc;
  }
  // Accumulating toward the sign's side keeps -9223372036854775808 representable.
  for (const char c : s) {
    const int digit = c - '0';
    // For "9223372036854775808" the final add overflows and the result is 0, while with a leading
    // '-' the subtraction lands exactly on the int64 minimum.
    if (__builtin_mul_overflow(acc, 10, &acc)) return 0;
    if (negative ? __builtin_sub_overflow(acc, digit, &acc)
                 : __builtin_add_overflow(acc, digit, &acc))
      return 0;
  }
  return acc;
}

std::int64_t to_i64(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_unsigned:
      return sat_from_u64(v.get<std::uint64_t>());
    case Json::value_t::number_integer:
      return v.get<std::int64_t>();
    case Json::value_t::number_float:
      return sat_from_double(v.get<double>());
    case Json::value_t::string:
      // Only plain decimal text counts, so "12.5" or " 7" read as 0.
      return parse_i64_text(v.get_ref<const std::string&>());
    default:
      return 0;
  }
}

std::int64_t number_i64(const Json& v) {
  return v.is_number() ? to_i64(v) : 0;
}

std::string to_text(const Json& v) {
  switch (v.type()) {
    case Json::value_t::string:
      return v.get<std::string>();
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer:
    case Json::value_t::number_float:
      return dump_json(v);
    default:
      return {};
  }
}

std::int64_t json_i64(const Json& v, std::string_view key) {
  return to_i64(json_member(v, key));
}

std::string json_string(const Json& v, std::string_view key) {
  return to_text(json_member(v, key));
}

Json::array_t json_array(const Json& v, std::string_view key) {
  const Json& m = json_member(v, key);
  if (!m.is_array()) return {};
  // The array is copied out, so later changes to the document do not reach the caller.
  return m.get<Json::array_t>();
}

Json json_object(const Json& v, std::string_view key) {
  const Json& m = json_member(v, key);
  if (!m.is_object()) return Json::object();
  return m;
}

}  // namespace omra
