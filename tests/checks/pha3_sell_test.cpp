/*
 * Unit tests for the sell helpers that the Pha 3 driver chains. sell_token_texts keeps the
 * whitelist's text tokens, goods_name_index maps normalized goods names to ids, and
 * resolve_sell_tokens splits tokens into ids and unknown entries. plan_sales turns bag items with
 * wanted ids into sales with a count and a display name, and join_tokens formats the unknown
 * tokens for the report.
 */
#include "checks/pha3_sell.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

// Goods table covering the index edge cases: doubled blanks, an id key with a plus sign ("+8"
// reads 8) or with letters ("x9" reads 0), entries with no text name or no object (200 to 202,
// left out), and names shared by two (501/502) or three (601 to 603) goods.
const Json kGoods = Json::parse(R"({
  "101": {"n": "Đá Cường Hóa"},
  "102": {"n": "Gỗ  Lim"},
  "7":   {"n": "Lệnh Bài"},
  "+8":  {"n": "Dấu Cộng"},
  "x9":  {"n": "Mã Lạ"},
  "200": {"name": "không có n"},
  "201": {"n": 5},
  "202": "không phải object",
  "501": {"n": "Ngọc Bội"},
  "502": {"n": "ngọc  bội"},
  "601": {"n": "Hổ Phù"},
  "602": {"n": " HỔ PHÙ"},
  "603": {"n": "hổ phù"}
})");

// Anything other than a JSON array gives no tokens. Inside an array, numbers, null, arrays and
// objects are dropped.
TEST(SellTokens, OnlyTextMembersCount) {
  EXPECT_EQ(sell_token_texts(Json::parse(R"(["a", 1, null, "b", ["c"], {"d": 1}])")),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(sell_token_texts(Json("a,b")).empty());
  EXPECT_TRUE(sell_token_texts(Json()).empty());
  EXPECT_TRUE(sell_token_texts(Json::array({1, 2})).empty());
}

// Keys are lower-cased, with blanks trimmed and collapsed. A name shared by several goods maps to
// nullopt rather than to any one id, and a table that is not an object gives an empty index.
TEST(GoodsNameIndex, NameKeysToIdsOfTextNamesOnly) {
  const auto index = goods_name_index(kGoods);
  const GoodsNames expected{{"đá cường hóa", 101},   {"gỗ lim", 102}, {"lệnh bài", 7},
                            {"dấu cộng", 8},         {"mã lạ", 0},    {"ngọc bội", std::nullopt},
                            {"hổ phù", std::nullopt}};
  EXPECT_EQ(index, expected);
  EXPECT_TRUE(goods_name_index(Json::array({kGoods})).empty());
}

// The nullopt mark holds for any number of sharing goods, and only entries with a text name take
// part.
TEST(GoodsNameIndex, ANameKeyOfSeveralGoodsNamesNone) {
  const struct {
    const char* name;
    Json goods;
    std::optional<std::int64_t> id;
  } cases[] = {
      {"two goods", Json{{"10", {{"n", "Ngọc"}}}, {"20", {{"n", " NGỌC "}}}}, std::nullopt},
      {"three goods",
       Json{{"10", {{"n", "ngọc"}}}, {"20", {{"n", "Ngọc"}}}, {"30", {{"n", "NGỌC"}}}},
       std::nullopt},
      {"a second entry without a text name is no goods",
       Json{{"10", {{"n", "Ngọc"}}}, {"20", {{"n", 5}}}, {"30", {{"ten", "Ngọc"}}}}, 10},
  };
  for (const auto& c : cases) {
    const auto index = goods_name_index(c.goods);
    ASSERT_EQ(index.count("ngọc"), 1u) << c.name;
    EXPECT_EQ(index.at("ngọc"), c.id) << c.name;
  }
}

// Digit tokens, once trimmed, become ids directly. Other tokens are looked up by normalized name,
// so ambiguous names, unknown names, signed numbers and blanks all go to unknown, trimmed but with
// inner blanks kept. Ids keep token order and duplicates, and digits that overflow read 0.
TEST(ResolveSellTokens, Cases) {
  const auto index = goods_name_index(kGoods);
  const struct {
    const char* name;
    std::vector<std::string> tokens;
    std::vector<std::int64_t> ids;
    std::vector<std::string> unknown;
  } cases[] = {
      {"digits are an id without the index", {"555", " 101 "}, {555, 101}, {}},
      {"name in another case and blanks", {"  đá   CƯỜNG hóa ", "gỗ lim"}, {101, 102}, {}},
      {"unknown named, others kept", {"Lệnh Bài", "Bảo Rương", "7"}, {7, 7}, {"Bảo Rương"}},
      {"a plus sign is not digits", {"+7"}, {}, {"+7"}},
      {"a plus name is looked up by name", {"dấu cộng"}, {8}, {}},
      {"digits too long read 0", {"99999999999999999999"}, {0}, {}},
      {"blank token names nothing", {"   "}, {}, {""}},
      {"minus digits are not digits", {"-5"}, {}, {"-5"}},
      {"a name of two goods sells neither",
       {"Ngọc Bội", "502", "Bảo Rương", "gỗ lim"},
       {502, 102},
       {"Ngọc Bội", "Bảo Rương"}},
      {"a name of three goods, in any case and blanks",
       {"  HỔ   phù ", "601", "hổ phù", "Lệnh Bài", "Vô Danh"},
       {601, 7},
       {"HỔ   phù", "hổ phù", "Vô Danh"}},
  };
  for (const auto& c : cases) {
    const SellTargets t = resolve_sell_tokens(c.tokens, index);
    EXPECT_EQ(t.ids, c.ids) << c.name;
    EXPECT_EQ(t.unknown, c.unknown) << c.name;
  }
}

TEST(ResolveSellTokens, EmptyIndexLeavesOnlyDigits) {
  const SellTargets t = resolve_sell_tokens({"Lệnh Bài", "12"}, {});
  EXPECT_EQ(t.ids, (std::vector<std::int64_t>{12}));
  EXPECT_EQ(t.unknown, (std::vector<std::string>{"Lệnh Bài"}));
}

// Sales come out in bag order, one per object item whose id is wanted. A text goodsId or num is
// read as a number and a missing num counts 1. The name is the goods' n, or the id when the goods
// has no entry, and 201's numeric n shows as "5".
TEST(PlanSales, OneSalePerMatchingBagItem) {
  const Json bag = Json::parse(R"([
    {"goodsId": 101, "num": 3},
    {"goodsId": 5, "num": 9},
    {"goodsId": "7"},
    {"goodsId": 101, "num": "4"},
    {"goodsId": 555, "num": 2},
    "not an item",
    [0],
    {"goodsId": 201, "num": 1}
  ])");
  // 101 listed twice still sells each item once; entries that are no object would read as id 0.
  const auto sales = plan_sales(bag, {101, 7, 101, 555, 201, 0}, kGoods);
  ASSERT_EQ(sales.size(), 5u);
  const struct {
    std::int64_t id, num;
    const char* name;
  } expected[] = {{101, 3, "Đá Cường Hóa"},
                  {7, 1, "Lệnh Bài"},
                  {101, 4, "Đá Cường Hóa"},
                  {555, 2, "555"},
                  {201, 1, "5"}};
  for (std::size_t i = 0; i < sales.size(); ++i) {
    EXPECT_EQ(sales[i].goods_id, expected[i].id) << i;
    EXPECT_EQ(sales[i].num, expected[i].num) << i;
    EXPECT_EQ(sales[i].name, expected[i].name) << i;
  }
}

// Out-of-range numbers clamp: 1e300 and 2^64−1 both read as INT64_MAX, so both match the single
// wanted id, and −1e300 reads as INT64_MIN. A bag that is not an array plans nothing.
TEST(PlanSales, HostileNumbersStayInRange) {
  const Json bag = Json::parse(
      R"([{"goodsId": 1e300, "num": -1e300}, {"goodsId": 18446744073709551615, "num": null}])");
  const auto sales = plan_sales(bag, {INT64_MAX}, Json());
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_EQ(sales[0].num, INT64_MIN);
  EXPECT_EQ(sales[1].num, 0);  // present but not a number
  EXPECT_EQ(sales[1].name, "9223372036854775807");
  EXPECT_TRUE(plan_sales(Json::object(), {1}, kGoods).empty());
}

// Tokens are joined by a comma and a blank, with empty ones kept; no tokens give an empty string.
TEST(JoinTokens, CommaBlank) {
  EXPECT_EQ(join_tokens({"a", "b c", ""}), "a, b c, ");
  EXPECT_EQ(join_tokens({}), "");
}

}  // namespace
}  // namespace omra
