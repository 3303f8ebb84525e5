#include <gtest/gtest.h>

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
  // Nesting past the cap fails like an over-size body, whatever the status, never a crash.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  const ClientError too_deep{ErrorKind::too_deep, "Lỗi mạng: JSON lồng quá 512 tầng"};
  EXPECT_EQ(reply_result(200, deep).error(), too_deep);
  EXPECT_EQ(reply_result(500, deep).error(), too_deep);
  EXPECT_EQ(reply_result(200, deep, SendRule::write).error(),
            (ClientError{ErrorKind::lost_write, lost_write_text("JSON lồng quá 512 tầng")}));
  const std::string ok_depth = std::string(500, '[') + std::string(500, ']');
  EXPECT_TRUE(reply_result(200, ok_depth));
}

TEST(ClientError, NetworkTexts) {
  EXPECT_EQ(network_error_text("Connection refused"), "Lỗi mạng: Connection refused");
  EXPECT_EQ(lost_write_text("Empty reply from server"),
            "Mất phản hồi sau khi gửi lệnh ghi (Empty reply from server) — không gửi lại; kiểm "
            "chứng lại ở vòng sau");
}

}  // namespace
}  // namespace omra
