#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "client/http_request.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

struct ErrorCase {
  long status;
  std::string body;
  std::string message;
  std::optional<std::string> code;
};

TEST(ClientError, FormsOfErrorReplies) {
  const ErrorCase cases[] = {
      {404, "<html><body>Not Found</body></html>", "HTTP 404", std::nullopt},
      {500, R"({"message": "x", "code": 12})", "x", "12"},
      {500, R"({"message": "x", "code": true})", "x", std::nullopt},
      {403, R"({"message": "Bị khoá", "code": "LOCKED"})", "Bị khoá", "LOCKED"},
      {400, R"({"message": ""})", "HTTP 400", std::nullopt},
      {400, R"({"message": 7})", "7", std::nullopt},
      {502, "", "HTTP 502", std::nullopt},
      {503, R"(["message"])", "HTTP 503", std::nullopt},
      {422, R"({"code": 1.5})", "HTTP 422", "1.5"},
  };
  for (const auto& c : cases) {
    const auto r = reply_result(c.status, c.body);
    ASSERT_FALSE(r) << c.body;
    EXPECT_EQ(r.error().kind, ErrorKind::http_status) << c.body;
    EXPECT_EQ(r.error().message, c.message) << c.body;
    EXPECT_EQ(r.error().code, c.code) << c.body;
    EXPECT_EQ(r.error().status, c.status) << c.body;
    // Only the message is ever printed.
    EXPECT_EQ(r.error().to_string(), c.message);
  }
}

TEST(ClientError, SuccessBodies) {
  EXPECT_TRUE(reply_result(200, "")->is_null());
  EXPECT_TRUE(reply_result(204, " \r\n\t")->is_null());
  EXPECT_EQ(*reply_result(200, " {\"a\": 1} \n"), Json({{"a", 1}}));
  EXPECT_EQ(*reply_result(201, "[1,2]"), Json::array({1, 2}));

  for (const char* body : {"<!doctype html><p>ok</p>", "{\"a\":", "ok", "{} {}"}) {
    const auto r = reply_result(200, body);
    ASSERT_FALSE(r) << body;
    EXPECT_EQ(r.error(), (ClientError{ErrorKind::not_json, "Phản hồi không phải JSON (HTTP 200)",
                                      std::nullopt, 200}));
  }
  // Nesting past the cap is a reply that cannot be read, whatever the status, never a crash
  // nor a network failure.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  EXPECT_EQ(reply_result(200, deep).error(),
            (ClientError{ErrorKind::too_deep, "Phản hồi lồng quá 512 tầng (HTTP 200)", std::nullopt,
                         200}));
  EXPECT_EQ(reply_result(500, deep).error(),
            (ClientError{ErrorKind::too_deep, "Phản hồi lồng quá 512 tầng (HTTP 500)", std::nullopt,
                         500}));
  const std::string ok_depth = std::string(512, '[') + std::string(512, ']');
  EXPECT_TRUE(reply_result(200, ok_depth));
}

// A reply is read as the game's own page reads it: what a browser makes of a bad byte, a lone
// surrogate or a figure past the double range, the reply carries, and the call succeeds.
TEST(ClientError, SuccessBodiesReadAsABrowserReadsThem) {
  const double max = std::numeric_limits<double>::max();
  struct Case {
    std::string body;
    Json value;
  };
  const Case cases[] = {
      {"{\"name\": \"Tri\xff\xfe Ca\"}", {{"name", "Tri\uFFFD\uFFFD Ca"}}},
      {"{\"name\": \"a\xed\xa0\x80"
       "b\"}",
       {{"name", "a\uFFFD\uFFFD\uFFFDb"}}},
      {R"({"name": "a\ud800b"})", {{"name", "a\uFFFDb"}}},
      {R"({"name": "\udc00\ud83d\ude00"})", {{"name", "\uFFFD\U0001F600"}}},
      {R"({"food": 1e400, "debt": -1e400, "dust": 1e-400})",
       {{"food", max}, {"debt", -max}, {"dust", 0.0}}},
      {R"({"id": 1, "id": 2})", {{"id", 2u}}},
  };
  for (const Case& c : cases) {
    const auto r = reply_result(200, c.body);
    ASSERT_TRUE(r) << c.body << ": " << r.error().message;
    EXPECT_TRUE(json_equal(*r, c.value)) << c.body << " → " << dump_json(*r);
    // The value is valid UTF-8 through and through: it is written without replacing.
    EXPECT_NO_THROW((void)r->dump());
  }
  // An error reply's message is read the same way.
  const auto refused = reply_result(400, "{\"message\": \"kh\xf4ng\"}");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "kh\uFFFDng");
}

TEST(ClientError, NetworkTexts) {
  EXPECT_EQ(network_error_text("Connection refused"), "Lỗi mạng: Connection refused");
  EXPECT_EQ(lost_write_text("Empty reply from server"),
            "Mất phản hồi sau khi gửi lệnh ghi (Empty reply from server) — không gửi lại; kiểm "
            "chứng lại ở vòng sau");
}

}  // namespace
}  // namespace omra
