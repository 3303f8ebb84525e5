/*
 * Supplies the shared fallback values that lenient lookups return, the compact and indented
 * writers, and an equality that walks arrays and objects itself so that every nested number is
 * compared by its form. The fallback values are heap objects held by function-local statics. Each
 * is built once on first call and never freed, so a reference handed out stays valid through
 * program exit.
 */
#include "data/json.h"

namespace omra {

const Json& null_json() {
  static const Json* const kNull = new Json(nullptr);
  return *kNull;
}

const Json& empty_json_object() {
  static const Json* const kObject = new Json(Json::object());
  return *kObject;
}

const Json& empty_json_array() {
  static const Json* const kArray = new Json(Json::array());
  return *kArray;
}

const JsonPtr& empty_json_doc() {
  static const JsonPtr* const kDoc = new JsonPtr(std::make_shared<const Json>(Json::object()));
  return *kDoc;
}

std::string dump_json(const Json& v) {
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string dump_json_pretty(const Json& v) {
  return v.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Checking the kind first is what keeps the unsigned 1 apart from the double 1.0, since they are
// different value_t kinds; the recursion below applies the same rule to every nested element.
bool json_equal(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::array: {
      const auto& x = a.get_ref<const Json::array_t&>();
      const auto& y = b.get_ref<const Json::array_t&>();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!json_equal(x[i], y[i])) return false;
      return true;
    }
    case Json::value_t::object: {
      const auto& x = a.get_ref<const Json::object_t&>();
      const auto& y = b.get_ref<const Json::object_t&>();
      if (x.size() != y.size()) return false;
      // Both maps are sorted by key and have equal sizes, so walking them in step pairs equal
      // keys, and any name mismatch means the key sets differ.
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->first != j->first || !json_equal(i->second, j->second)) return false;
      return true;
    }
    case Json::value_t::number_float:
      // Same value, as the double's own == says (NaN is never equal).
      return a.get<double>() == b.get<double>();
    default:
      // Strings, booleans, null and two integers of the same kind compare as the library's ==
      // does.
      return a == b;
  }
}

const Json& json_member(const Json& v, std::string_view key) {
  if (!v.is_object()) return null_json();
  const auto& obj = v.get_ref<const Json::object_t&>();
  const auto it = obj.find(std::string(key));
  return it == obj.end() ? null_json() : it->second;
}

const Json& json_element(const Json& v, std::size_t index) {
  if (!v.is_array()) return null_json();
  const auto& arr = v.get_ref<const Json::array_t&>();
  return index < arr.size() ? arr[index] : null_json();
}

}  // namespace omra
