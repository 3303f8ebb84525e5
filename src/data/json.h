#pragma once
// The program's JSON value, its writing, and the strict equality of its numbers; reading JSON
// text is data/json_reader.h.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace omra {

// Objects keep their members in a std::map, so they are iterated and written in key order.
using Json = nlohmann::json;

// An immutable published document (player, rule tables); a change builds a new one.
using JsonPtr = std::shared_ptr<const Json>;

// Compact form; invalid UTF-8 in strings is replaced, never thrown.
std::string dump_json(const Json& v);

// Two-space indent, as accounts.json is written.
std::string dump_json_pretty(const Json& v);

// Same kind and same content; numbers only when they hold the same one of the three forms
// (the unsigned 1 is not the double 1.0), which nlohmann's == does not honour.
bool json_equal(const Json& a, const Json& b);

// The values a read that finds nothing stands on, made once and never destroyed: a detached
// thread may still read them while the program exits.
const Json& null_json();
const Json& empty_json_object();
const Json& empty_json_array();
// The empty object as a published document.
const JsonPtr& empty_json_doc();

// Member lookup that never fails: null for a non-object or a missing key.
const Json& json_member(const Json& v, std::string_view key);

// Element lookup that never fails: null past the end or on a non-array.
const Json& json_element(const Json& v, std::size_t index);

}  // namespace omra
