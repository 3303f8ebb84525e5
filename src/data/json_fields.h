#pragma once
// Lenient readers: a read never fails; a missing or mistyped member reads as a neutral value.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/json.h"

namespace omra {

// A value read as an integer: saturating for numbers, whole-text decimal for strings, else 0.
std::int64_t to_i64(const Json& v);

// A number read as an integer as above; every other kind, numeric text too, 0.
std::int64_t number_i64(const Json& v);

// A value read as text: strings as they are, numbers printed as the writer prints them, else "".
std::string to_text(const Json& v);

// The member `key` of `v`, read as above.
std::int64_t json_i64(const Json& v, std::string_view key);
std::string json_string(const Json& v, std::string_view key);
// A copy of an array member, else an empty array.
Json::array_t json_array(const Json& v, std::string_view key);
// A copy of an object member, else an empty object.
Json json_object(const Json& v, std::string_view key);

// Whole-text signed decimal ("+" or "-" then digits); anything else or overflow is 0.
std::int64_t parse_i64_text(std::string_view s);

}  // namespace omra
