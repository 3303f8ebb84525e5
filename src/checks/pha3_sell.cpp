#include "checks/pha3_sell.h"

#include <algorithm>

#include "data/json_fields.h"
#include "engine/name_fold.h"

namespace omra {
namespace {

bool all_ascii_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> sell_token_texts(const Json& tokens) {
  std::vector<std::string> out;
  if (!tokens.is_array()) return out;
  for (const Json& t : tokens)
    if (t.is_string()) out.push_back(t.get<std::string>());
  return out;
}

GoodsNames goods_name_index(const Json& goods_index) {
  GoodsNames index;
  if (!goods_index.is_object()) return index;
  for (const auto& [key, entry] : goods_index.items()) {
    const Json& name = json_member(entry, "n");
    if (!name.is_string()) continue;
    // A name that folds onto another goods' name cannot tell them apart: it names none, so a
    // sale the user may not have meant is never made.
    const auto [it, added] =
        index.try_emplace(fold_name(name.get_ref<const std::string&>()), parse_i64_text(key));
    if (!added) it->second.reset();
  }
  return index;
}

SellTargets resolve_sell_tokens(const std::vector<std::string>& tokens,
                                const GoodsNames& name_index) {
  SellTargets out;
  for (const std::string& token : tokens) {
    const std::string_view t = trim_space(token);
    if (all_ascii_digits(t)) {
      out.ids.push_back(parse_i64_text(t));
      continue;
    }
    if (!t.empty()) {
      const auto it = name_index.find(fold_name(t));
      if (it != name_index.end() && it->second) {
        out.ids.push_back(*it->second);
        continue;
      }
    }
    out.unknown.emplace_back(t);
  }
  return out;
}

std::vector<Sale> plan_sales(const Json& bag, const std::vector<std::int64_t>& ids,
                             const Json& goods_index) {
  std::vector<Sale> sales;
  if (!bag.is_array()) return sales;
  for (const Json& item : bag) {
    // A bag entry that is no object names no goods; read as id 0 it could sell a real one.
    if (!item.is_object()) continue;
    const std::int64_t id = json_i64(item, "goodsId");
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
    const std::string key = std::to_string(id);
    std::string name = json_string(json_member(goods_index, key), "n");
    if (name.empty()) name = key;
    const std::int64_t num = item.contains("num") ? json_i64(item, "num") : 1;
    sales.push_back({id, num, std::move(name)});
  }
  return sales;
}

std::string join_tokens(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& t : tokens) {
    if (!out.empty()) out += ", ";
    out += t;
  }
  return out;
}

}  // namespace omra
