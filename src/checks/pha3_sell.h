#pragma once
// The sale of surplus goods: which bag items the user's sell list (the whitelist) names.
// Pure, so the matching is tested without a server.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"

namespace omra {

// The text members of the "p3_ban_tokens" array, in order; other kinds are passed over.
std::vector<std::string> sell_token_texts(const Json& tokens);

// Name key of a goods name → the goods id, or none when several goods share the name key.
using GoodsNames = std::map<std::string, std::optional<std::int64_t>>;

// Name key of each goods name ("n") of the goods index → the goods id (its key read as a signed
// decimal, 0 when it does not read); none for a name key that two or more goods fold to.
GoodsNames goods_name_index(const Json& goods_index);

struct SellTargets {
  std::vector<std::int64_t> ids;
  // Tokens that name no goods, or more than one, trimmed.
  std::vector<std::string> unknown;
};

// A token of ASCII digits is an id as it stands; any other is looked up by name key, and one whose
// name key names several goods is unknown. A token that trims to nothing names nothing, so a
// blank piece can never sell a nameless goods.
SellTargets resolve_sell_tokens(const std::vector<std::string>& tokens,
                                const GoodsNames& name_index);

struct Sale {
  std::int64_t goods_id = 0;
  std::int64_t num = 1;
  // The goods' name for the log, or its id when the index has no name.
  std::string name;
};

// One sale per bag item whose "goodsId" is among `ids`, in bag order; an id listed twice still
// sells each item once. An item without "num" sells 1; an entry that is no object is no item.
std::vector<Sale> plan_sales(const Json& bag, const std::vector<std::int64_t>& ids,
                             const Json& goods_index);

// The unknown tokens joined with ", ".
std::string join_tokens(const std::vector<std::string>& tokens);

}  // namespace omra
