#include "client/http_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "client/client.h"
#include "client/commands.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"
#include "tests/support/raw_http_capture.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;

// Whether `text` is `pattern` with each "#" standing for one or more digits.
bool reads_as(std::string_view text, std::string_view pattern) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '#') {
      if (at >= text.size() || text[at] != pattern[i]) return false;
      ++at;
      continue;
    }
    const std::size_t digits_from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits_from) return false;
  }
  return at == text.size();
}

class HttpRequest : public ::testing::Test {
 protected:
  std::shared_ptr<Client> client(ClientOptions o) { return new_client(std::move(o)); }
  std::shared_ptr<Client> client() { return client(test::test_options(server_)); }
  // Declared first so that it outlives the clients of a test.
  FakeGameServer server_;
};

TEST_F(HttpRequest, ExactBytesOfACommandAndAGet) {
  test::RawHttpCapture raw(R"({"ok": true})");
  const auto c = new_client({.endpoints = test::endpoints_at(raw.origin())});
  const std::string o = raw.origin();
  const std::string host = "127.0.0.1:" + std::to_string(raw.port());
  ASSERT_TRUE(http_request(*c, HttpMethod::post, "/s2/api/game/command",
                           Json{{"args", {{"b", 1}, {"a", "é"}}}, {"command", "x"}, {"snap", "0"}},
                           std::string("tok"), SendRule::write));
  ASSERT_TRUE(http_request(*c, HttpMethod::get, test::role_path("player") + "?snap=0",
                           Json{{"ignored", 1}}, std::string(""), SendRule::read));
  ASSERT_TRUE(http_request(*c, HttpMethod::post, test::role_path("portal_login"), std::nullopt,
                           std::nullopt, SendRule::read));
  const std::string fixed =
      "Content-Type: application/json\r\n"
      "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
      "(KHTML, like Gecko) Chrome/126.0.0.0 Safari/537.36\r\n"
      "Origin: " +
      o + "\r\nReferer: " + o +
      "/play\r\n"
      "Accept-Encoding: identity\r\n";
  const std::string body = R"({"args":{"a":"é","b":1},"command":"x","snap":"0"})";
  const auto reqs = raw.requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0], "POST /s2/api/game/command HTTP/1.1\r\nHost: " + host + "\r\n" + fixed +
                         "Authorization: Bearer tok\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body);
  // An empty token still gives the header; a GET has no body.
  EXPECT_EQ(reqs[1], "GET /api/game/player?snap=0 HTTP/1.1\r\nHost: " + host + "\r\n" + fixed +
                         "Authorization: Bearer \r\n\r\n");
  // No token, no header; a POST without body has an empty one.
  EXPECT_EQ(reqs[2], "POST /api/portal/login HTTP/1.1\r\nHost: " + host + "\r\n" + fixed +
                         "Content-Length: 0\r\n\r\n");
}

TEST_F(HttpRequest, TheMethodGoesOnTheWireAsGiven) {
  const auto c = client();
  for (const HttpMethod method : {HttpMethod::get, HttpMethod::post})
    ASSERT_TRUE(http_request(*c, method, test::role_path("player"), std::nullopt, std::nullopt,
                             SendRule::read));
  std::vector<std::string> methods;
  for (const auto& r : server_.requests()) methods.push_back(r.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST"}));
}

TEST_F(HttpRequest, ReadsAreSentUpToThreeTimes) {
  const auto c = client();
  server_.script_sequence("/r",
                          {FakeReply::drop(), FakeReply::drop(), FakeReply::json({{"n", 3}})});
  auto r = http_request(*c, HttpMethod::get, "/r", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, Json({{"n", 3}}));
  EXPECT_EQ(server_.count("/r"), 3u);

  server_.script("/gone", FakeReply::drop());
  r = http_request(*c, HttpMethod::post, "/gone", Json::object(), std::nullopt, SendRule::read);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::network) << r.error().message;
  EXPECT_TRUE(r.error().message.starts_with("Lỗi mạng: ")) << r.error().message;
  EXPECT_EQ(r.error().code, std::nullopt);
  EXPECT_EQ(r.error().status, std::nullopt);
  EXPECT_EQ(server_.count("/gone"), 3u);
}

TEST_F(HttpRequest, WritesAreSentOnce) {
  const auto c = client();
  server_.script("/w", FakeReply::drop());
  const auto r =
      http_request(*c, HttpMethod::post, "/w", Json::object(), std::string("t"), SendRule::write);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::lost_write);
  EXPECT_TRUE(r.error().message.starts_with("Mất phản hồi sau khi gửi lệnh ghi ("))
      << r.error().message;
  EXPECT_TRUE(r.error().message.ends_with(") — không gửi lại; kiểm chứng lại ở vòng sau"));
  EXPECT_EQ(server_.count("/w"), 1u);
}

TEST_F(HttpRequest, NothingSentIsANetworkErrorEvenForWrites) {
  int port = 0;
  {
    FakeGameServer gone;
    port = gone.port();
  }
  const auto c =
      new_client({.endpoints = test::endpoints_at("http://127.0.0.1:" + std::to_string(port))});
  const auto r =
      http_request(*c, HttpMethod::post, "/w", Json::object(), std::string("t"), SendRule::write);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::network) << r.error().message;
}

TEST_F(HttpRequest, ErrorStatuses) {
  const auto c = client();
  server_.script("/e404", FakeReply::text("<html>nope</html>", 404));
  server_.script("/e500", FakeReply::json({{"message", "x"}, {"code", 12}}, 500));
  server_.script("/e400", FakeReply::json({{"message", ""}, {"code", "E"}}, 400));
  struct Case {
    const char* path;
    std::string message;
    std::optional<std::string> code;
    std::uint16_t status;
  };
  for (const Case& k : {Case{"/e404", "HTTP 404", std::nullopt, 404}, Case{"/e500", "x", "12", 500},
                        Case{"/e400", "HTTP 400", "E", 400}}) {
    // Sent once even though a resend is allowed: a reply came.
    const auto r =
        http_request(*c, HttpMethod::get, k.path, std::nullopt, std::nullopt, SendRule::read);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), (ClientError{ErrorKind::http_status, k.message, k.code, k.status}));
    EXPECT_EQ(server_.count(k.path), 1u);
  }
}

TEST_F(HttpRequest, HtmlOrEmptySuccess) {
  const auto c = client();
  server_.script("/html", FakeReply::text("<!doctype html><title>Bảo trì</title>"));
  server_.script("/empty", FakeReply::text("", 200, "application/json"));
  const auto html =
      http_request(*c, HttpMethod::post, "/html", Json::object(), std::nullopt, SendRule::write);
  ASSERT_FALSE(html);
  EXPECT_EQ(html.error(), (ClientError{ErrorKind::not_json, "Phản hồi không phải JSON (HTTP 200)",
                                       std::nullopt, 200}));
  EXPECT_EQ(server_.count("/html"), 1u);
  const auto empty =
      http_request(*c, HttpMethod::post, "/empty", Json::object(), std::nullopt, SendRule::write);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->is_null());
}

TEST_F(HttpRequest, SlowRepliesTimeOut) {
  auto o = test::test_options(server_);
  o.request_timeout = std::chrono::milliseconds(300);
  const auto c = client(o);
  server_.script("/slow", FakeReply::json({{"ok", true}}).after(std::chrono::seconds(3)));
  const auto read =
      http_request(*c, HttpMethod::get, "/slow", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ErrorKind::network) << read.error().message;
  EXPECT_EQ(server_.count("/slow"), 3u);
  const auto write =
      http_request(*c, HttpMethod::post, "/slow", Json::object(), std::nullopt, SendRule::write);
  ASSERT_FALSE(write);
  EXPECT_EQ(write.error().kind, ErrorKind::lost_write) << write.error().message;
  EXPECT_EQ(server_.count("/slow"), 4u);
}

TEST_F(HttpRequest, OverCapBodiesFail) {
  auto o = test::test_options(server_);
  o.max_reply_bytes = 1 << 20;
  const auto c = client(o);
  const std::string big = "\"" + std::string((1 << 20) + 10, 'a') + "\"";
  server_.script("/big", FakeReply::text(big, 200, "application/json"));
  server_.script("/fits", FakeReply::text("\"" + std::string((1 << 20) - 2, 'a') + "\"", 200,
                                          "application/json"));
  const auto r =
      http_request(*c, HttpMethod::get, "/big", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::too_large) << r.error().message;
  EXPECT_EQ(server_.count("/big"), 1u);
  const auto w =
      http_request(*c, HttpMethod::post, "/big", Json::object(), std::nullopt, SendRule::write);
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().kind, ErrorKind::lost_write) << w.error().message;
  EXPECT_TRUE(
      http_request(*c, HttpMethod::get, "/fits", std::nullopt, std::nullopt, SendRule::read));

  // Nesting far past the limit is refused before it could exhaust the stack: a reply that
  // came but cannot be read, never resent, for a read as for a write.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  server_.script("/deep", FakeReply::text(deep, 200, "application/json"));
  server_.script("/deep_error", FakeReply::text(deep, 500, "application/json"));
  const ClientError too_deep{ErrorKind::too_deep, "Phản hồi lồng quá 512 tầng (HTTP 200)",
                             std::nullopt, 200};
  const auto d =
      http_request(*c, HttpMethod::get, "/deep", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), too_deep);
  EXPECT_EQ(server_.count("/deep"), 1u);
  const auto de =
      http_request(*c, HttpMethod::get, "/deep_error", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(de);
  EXPECT_EQ(de.error(), (ClientError{ErrorKind::too_deep, "Phản hồi lồng quá 512 tầng (HTTP 500)",
                                     std::nullopt, 500}));
  EXPECT_EQ(server_.count("/deep_error"), 1u);
  const auto dw =
      http_request(*c, HttpMethod::post, "/deep", Json::object(), std::nullopt, SendRule::write);
  ASSERT_FALSE(dw);
  EXPECT_EQ(dw.error(), too_deep);
  EXPECT_EQ(server_.count("/deep"), 2u);
}

// libcurl takes a header line of at most 100 KiB; the agent holds the whole header block to the
// same bound. Past it a reply fails like one past the body cap: a read once, a write as lost.
TEST_F(HttpRequest, OverCapHeadersFail) {
  const auto c = client();
  const auto with_headers = [](std::size_t lines, std::size_t length) {
    FakeReply r = FakeReply::json({{"ok", true}});
    for (std::size_t i = 0; i < lines; ++i)
      r.headers.push_back({"X-H" + std::to_string(i), std::string(length, 'a')});
    return r;
  };
  server_.script("/line", with_headers(1, 1 << 20));
  server_.script("/block", with_headers(120, 1000));
  server_.script("/fits", with_headers(90, 1000));
  const ClientError too_large{ErrorKind::too_large,
                              "Lỗi mạng: tiêu đề phản hồi vượt quá 102400 byte"};
  for (const char* path : {"/line", "/block"}) {
    const auto r =
        http_request(*c, HttpMethod::get, path, std::nullopt, std::nullopt, SendRule::read);
    ASSERT_FALSE(r) << path;
    EXPECT_EQ(r.error(), too_large) << path;
    EXPECT_EQ(server_.count(path), 1u) << path;
  }
  const auto w =
      http_request(*c, HttpMethod::post, "/line", Json::object(), std::nullopt, SendRule::write);
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().kind, ErrorKind::lost_write) << w.error().message;
  EXPECT_EQ(server_.count("/line"), 2u);
  EXPECT_TRUE(
      http_request(*c, HttpMethod::get, "/fits", std::nullopt, std::nullopt, SendRule::read));
}

// What the user reads for each way a request can fail without an error reply, beside the kind
// callers branch on. The HTTP client's own descriptions are pinned as libcurl words them; "#"
// stands for a number that changes from run to run (a port, a time).
TEST_F(HttpRequest, EachFailureReadsAsItsKindSays) {
  auto o = test::test_options(server_);
  o.max_reply_bytes = 1 << 20;
  const auto c = client(o);
  // Only the time-outs are waited for: a loaded machine may take longer over the others.
  o.request_timeout = std::chrono::milliseconds(300);
  const auto impatient = client(o);
  int gone_port = 0;
  {
    FakeGameServer gone;
    gone_port = gone.port();
  }
  const auto nowhere =
      client({.endpoints = test::endpoints_at("http://127.0.0.1:" + std::to_string(gone_port))});
  const auto elsewhere = client({.endpoints = test::endpoints_at("http://omra.example")});
  FakeGameServer tls({.endpoints = nullptr, .tls = true});
  // The test authority is not trusted: the system's roots are.
  const auto untrusting = client({.endpoints = tls.shared_endpoints_for_test()});

  FakeReply big_header = FakeReply::json({{"ok", true}});
  big_header.headers = {{"X-Big", std::string(1 << 20, 'a')}};
  FakeReply many_headers = FakeReply::json({{"ok", true}});
  for (int i = 0; i < 120; ++i)
    many_headers.headers.push_back({"X-H" + std::to_string(i), std::string(1000, 'b')});
  server_.script("/slow", FakeReply::json({{"ok", true}}).after(std::chrono::seconds(3)));
  server_.script("/drop", FakeReply::drop());
  server_.script("/big",
                 FakeReply::text(std::string((1 << 20) + 10, ' '), 200, "application/json"));
  server_.script("/header", big_header);
  server_.script("/headers", many_headers);
  server_.script("mail_claim_all", FakeReply::drop());

  const auto read = [](Client& on, const char* path) {
    return [&on, path] {
      return http_request(on, HttpMethod::get, path, std::nullopt, std::nullopt, SendRule::read);
    };
  };
  const auto write = [](Client& on, const char* path) {
    return [&on, path] {
      return http_request(on, HttpMethod::post, path, Json::object(), std::string("t"),
                          SendRule::write);
    };
  };
  const std::string lost = "Mất phản hồi sau khi gửi lệnh ghi (";
  const std::string not_resent = ") — không gửi lại; kiểm chứng lại ở vòng sau";
  struct Case {
    const char* what;
    std::function<Result<Json>()> send;
    ErrorKind kind;
    std::string message;
  };
  const std::string refused = "Lỗi mạng: Failed to connect to 127.0.0.1 port # after # ms: " +
                              std::string("Couldn't connect to server");
  const std::string timed_out = "Operation timed out after # milliseconds with 0 bytes received";
  const std::string untrusted =
      "Lỗi mạng: SSL certificate problem: unable to get local issuer certificate";
  const Case cases[] = {
      {"a read to a closed port", read(*nowhere, "/r"), ErrorKind::network, refused},
      // Nothing left, so not a lost write.
      {"a write to a closed port", write(*nowhere, "/w"), ErrorKind::network, refused},
      {"a read timed out", read(*impatient, "/slow"), ErrorKind::network, "Lỗi mạng: " + timed_out},
      {"a write timed out", write(*impatient, "/slow"), ErrorKind::lost_write,
       lost + timed_out + not_resent},
      {"a read dropped", read(*c, "/drop"), ErrorKind::network,
       "Lỗi mạng: Empty reply from server"},
      {"a write dropped", write(*c, "/drop"), ErrorKind::lost_write,
       lost + "Empty reply from server" + not_resent},
      {"a command that writes, dropped",
       [&] { return send_command(*c, "mail_claim_all", Json::object()); }, ErrorKind::lost_write,
       lost + "Empty reply from server" + not_resent},
      {"a read past the body cap", read(*c, "/big"), ErrorKind::too_large,
       "Lỗi mạng: thân phản hồi vượt quá 1048576 byte"},
      {"a write past the body cap", write(*c, "/big"), ErrorKind::lost_write,
       lost + "thân phản hồi vượt quá 1048576 byte" + not_resent},
      {"a read with one header line past the cap", read(*c, "/header"), ErrorKind::too_large,
       "Lỗi mạng: tiêu đề phản hồi vượt quá 102400 byte"},
      {"a read with headers past the cap", read(*c, "/headers"), ErrorKind::too_large,
       "Lỗi mạng: tiêu đề phản hồi vượt quá 102400 byte"},
      {"a write with headers past the cap", write(*c, "/header"), ErrorKind::lost_write,
       lost + "tiêu đề phản hồi vượt quá 102400 byte" + not_resent},
      {"plain http to another machine", read(*elsewhere, "/r"), ErrorKind::bad_setting,
       "Lỗi mạng: chỉ cho phép https:// (http:// chỉ với máy cục bộ)"},
      {"a read to an untrusted certificate", read(*untrusting, "/r"), ErrorKind::network,
       untrusted},
      {"a write to an untrusted certificate", write(*untrusting, "/w"), ErrorKind::network,
       untrusted},
  };
  for (const Case& k : cases) {
    const Result<Json> r = k.send();
    ASSERT_FALSE(r) << k.what;
    EXPECT_EQ(r.error().kind, k.kind) << k.what;
    EXPECT_TRUE(reads_as(r.error().message, k.message)) << k.what << ": " << r.error().message;
    EXPECT_EQ(r.error().code, std::nullopt) << k.what;
    EXPECT_EQ(r.error().status, std::nullopt) << k.what;
  }
}

TEST_F(HttpRequest, RedirectsStayOnTheOrigin) {
  FakeGameServer other;
  const auto c = client();
  server_.script("/here", FakeReply::redirect(302, "/there?x=1"));
  server_.script("/there", FakeReply::json({{"arrived", true}}));
  server_.script("/away", FakeReply::redirect(307, other.origin() + "/steal"));
  server_.script("/loop", FakeReply::redirect(302, "/loop"));

  // A POST that may be resent (a login step) and is moved with 302 goes on as a GET, as
  // browsers do. Writes follow no redirect (http_connections_test.cpp).
  const auto here = http_request(*c, HttpMethod::post, "/here", Json{{"password", "p"}},
                                 std::string("t"), SendRule::read);
  ASSERT_TRUE(here) << here.error().message;
  EXPECT_EQ(*here, Json({{"arrived", true}}));
  const auto there = server_.requests_to("/there");
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].method, "GET");
  EXPECT_EQ(there[0].header("authorization"), "Bearer t");

  const auto away = http_request(*c, HttpMethod::post, "/away", Json{{"password", "p"}},
                                 std::string("t"), SendRule::read);
  ASSERT_FALSE(away);
  EXPECT_EQ(away.error(), (ClientError{ErrorKind::http_status, "HTTP 307", std::nullopt, 307}));
  EXPECT_TRUE(other.requests().empty());

  const auto loop =
      http_request(*c, HttpMethod::get, "/loop", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(loop);
  EXPECT_EQ(loop.error(), (ClientError{ErrorKind::http_status, "HTTP 302", std::nullopt, 302}));
  EXPECT_EQ(server_.count("/loop"), 3u);
}

// A read goes on the wire at most three times in all: the request, its resends and the
// redirects it follows. A chain longer than that ends with the status of the redirect it stops
// at; a network failure after a redirect is resent from the start while sends are left.
TEST_F(HttpRequest, RedirectsCountAsSends) {
  server_.script("/self", FakeReply::redirect(307, "/self"));
  server_.script("/a1", FakeReply::redirect(302, "/end"));
  server_.script("/b1", FakeReply::redirect(302, "/b2"));
  server_.script("/b2", FakeReply::redirect(302, "/end"));
  server_.script("/c1", FakeReply::redirect(308, "/c2"));
  server_.script("/c2", FakeReply::redirect(308, "/c3"));
  server_.script("/c3", FakeReply::redirect(308, "/end"));
  server_.script("/d1", FakeReply::redirect(302, "/lost"));
  server_.script("/lost", FakeReply::drop());
  server_.script_sequence("/e1", {FakeReply::drop(), FakeReply::redirect(302, "/end")});
  server_.script("/end", FakeReply::json({{"arrived", true}}));
  struct Case {
    const char* path;
    std::optional<std::uint16_t> failed_with;  // nullopt: arrives at /end
    std::vector<std::string> sent;             // paths in the order they reached the server
  };
  const Case cases[] = {
      {"/self", 307, {"/self", "/self", "/self"}},   {"/a1", std::nullopt, {"/a1", "/end"}},
      {"/b1", std::nullopt, {"/b1", "/b2", "/end"}}, {"/c1", 308, {"/c1", "/c2", "/c3"}},
      {"/d1", 302, {"/d1", "/lost", "/d1"}},         {"/e1", std::nullopt, {"/e1", "/e1", "/end"}},
  };
  const auto c = client();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    server_.clear_requests();
    const auto r =
        http_request(*c, HttpMethod::get, k.path, std::nullopt, std::nullopt, SendRule::read);
    std::vector<std::string> sent;
    for (const auto& request : server_.requests()) sent.push_back(request.path);
    EXPECT_EQ(sent, k.sent);
    if (!k.failed_with) {
      ASSERT_TRUE(r) << r.error().message;
      EXPECT_EQ(*r, Json({{"arrived", true}}));
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              (ClientError{ErrorKind::http_status, "HTTP " + std::to_string(*k.failed_with),
                           std::nullopt, *k.failed_with}));
  }
}

TEST(HttpOrigin, PlainHttpOnlyForLoopback) {
  for (const char* origin : {"http://omra.example", "http://10.0.0.1:80", "ftp://127.0.0.1"}) {
    const auto c = new_client({.endpoints = test::endpoints_at(origin)});
    const auto r =
        http_request(*c, HttpMethod::get, "/x", std::nullopt, std::nullopt, SendRule::read);
    ASSERT_FALSE(r) << origin;
    EXPECT_EQ(r.error().kind, ErrorKind::bad_setting) << r.error().message;
  }
}

TEST(HttpProxyError, CredentialsNeverShow) {
  int port = 0;
  {
    FakeGameServer gone;
    port = gone.port();
  }
  const std::string proxy = "http://omra:s3cr%65t@127.0.0.1:" + std::to_string(port);
  setenv("HTTPS_PROXY", proxy.c_str(), 1);
  const auto c = new_client({.endpoints = test::endpoints_at("https://omra.example")});
  unsetenv("HTTPS_PROXY");
  ASSERT_EQ(c->proxy, proxy);
  const auto r =
      http_request(*c, HttpMethod::get, "/x", std::nullopt, std::nullopt, SendRule::read);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message.find("s3cr"), std::string::npos) << r.error().message;
  EXPECT_EQ(r.error().message.find("secret"), std::string::npos) << r.error().message;
}

TEST(MaskCredentials, UserInformationOfUrls) {
  EXPECT_EQ(mask_credentials("proxy http://u:p@h:1 refused"), "proxy http://***@h:1 refused");
  EXPECT_EQ(mask_credentials("a://x@y/z@w b://c"), "a://***@y/z@w b://c");
  EXPECT_EQ(mask_credentials("no url here"), "no url here");
  EXPECT_EQ(mask_credentials("pw hunter2 leaked", "hunter2"), "pw *** leaked");
}

}  // namespace
}  // namespace omra
