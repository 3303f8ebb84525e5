#include "chat/realtime_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <optional>
#include <string>

#include "data/json.h"
#include "tests/chat/chat_peers.h"
#include "tests/support/client_error_printer.h"
#include "tests/support/descriptors.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::LinkThread;
using test::RawScript;

// ---------------------------------------------------------------- settings and back-off

TEST(RealtimeSettings, HostComesFromTheWebOrigin) {
  EXPECT_EQ(realtime_host_from_origin("https://game.example"), "game.example");
  EXPECT_EQ(realtime_host_from_origin("https://a.https://b"), "a.b");
  const RealtimeConfig c = realtime_config("https://game.example", "/rt/");
  EXPECT_EQ(c.host, "game.example");
  EXPECT_EQ(c.port, 443);
  EXPECT_EQ(c.origin, "https://game.example");
  EXPECT_EQ(c.realtime_path, "/rt/");
  EXPECT_TRUE(c.extra_anchors_pem.empty());
  EXPECT_EQ(c.connect_timeout, 15s);
  EXPECT_EQ(c.proxy_reply_timeout, 15s);
  EXPECT_EQ(c.tls_timeout, 15s);
  EXPECT_EQ(c.upgrade_timeout, 15s);
  EXPECT_EQ(c.send_timeout, 15s);
  EXPECT_EQ(c.stable_session, 60s);
  EXPECT_EQ(c.pause_step, 500ms);
}

TEST(RealtimeBackoff, PauseGrowsToThirtyUnits) {
  const std::pair<unsigned, int> cases[] = {{1, 2},  {2, 4},  {3, 8},   {4, 16},
                                            {5, 30}, {6, 30}, {40, 30}, {UINT_MAX, 30}};
  for (const auto& [n, units] : cases) EXPECT_EQ(reconnect_pause(n, 1s), units * 1s) << n;
}

TEST(RealtimeBackoff, OnlyALastingSessionStartsTheCountAgain) {
  unsigned n = 0;
  for (unsigned expected = 1; expected <= 5; ++expected) {
    n = next_attempt_count(n, std::nullopt, 60s);
    EXPECT_EQ(n, expected);
  }
  // A server that accepts and drops at once keeps the pause growing.
  EXPECT_EQ(next_attempt_count(n, 10ms, 60s), 6u);
  EXPECT_EQ(next_attempt_count(n, 60s, 60s), 1u);
  EXPECT_EQ(next_attempt_count(UINT_MAX, std::nullopt, 60s), UINT_MAX);
}

TEST(RealtimeTls, BuiltInRootListIsEmbedded) {
  EXPECT_GT(builtin_root_count(), 100u);
  EXPECT_TRUE(TlsContext::create().has_value());
  EXPECT_FALSE(TlsContext::create("not a certificate").has_value());
}

// ---------------------------------------------------------------- python3-websockets over TLS

std::vector<Json> inbox_copy(const RealtimeLinkItems& items) {
  return items.inbox->get();
}

// First inbox value with "ch" == ch (and, when given, n == want_n).
std::optional<Json> find_message(const RealtimeLinkItems& items, const std::string& ch,
                                 std::optional<int> want_n = std::nullopt) {
  for (const auto& v : inbox_copy(items)) {
    if (!v.is_object() || json_member(v, "ch") != ch) continue;
    if (want_n && json_member(v, "n") != *want_n) continue;
    return v;
  }
  return std::nullopt;
}

TEST(RealtimeWebSocket, ConnectSendReceiveAndStopWhileOpen) {
  const auto server = test::start_ws_server();
  auto cells = test::make_link_cells("/s1", "t+k/n=");
  const auto items = cells.items;
  LinkThread link(cells.items, test::local_config(server.port));

  ASSERT_TRUE(test::eventually([&] { return find_message(items, "hello").has_value(); }));
  EXPECT_EQ(items.status->get(), kChatConnected);
  EXPECT_EQ(json_member(*find_message(items, "hello"), "path"), "/s1/ws/t%2Bk%2Fn%3D");

  const Json message = {{"ch", "world"}, {"text", "xin chào 👋"}};
  cells.sender.send(message);
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "echo").has_value(); }));
  EXPECT_TRUE(json_equal(json_member(*find_message(items, "echo"), "got"), message));

  link.stop_and_join();
  EXPECT_EQ(items.status->get(), kChatStopped);
}

TEST(RealtimeWebSocket, AnswersPingsWithTheirPayload) {
  const auto server = test::start_ws_server();
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, test::local_config(server.port));
  cells.sender.send(Json{{"cmd", "ping"}, {"data", "abc"}});
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "pong-ok").has_value(); }));
  EXPECT_EQ(json_member(*find_message(items, "pong-ok"), "data"), "abc");
}

TEST(RealtimeWebSocket, ReconnectsAfterADropAndAfterAClose) {
  const auto server = test::start_ws_server();
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, test::local_config(server.port));
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "hello", 1).has_value(); }));
  cells.sender.send(Json{{"cmd", "drop"}});
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "hello", 2).has_value(); }));
  cells.sender.send(Json{{"cmd", "close"}});
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "hello", 3).has_value(); }));
  ASSERT_TRUE(test::eventually([&] { return items.status->get() == kChatConnected; }));
  // The link still carries messages on the new session.
  cells.sender.send(Json{{"after", "reconnect"}});
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "echo").has_value(); }));
}

TEST(RealtimeWebSocket, UntrustedAuthorityFailsTheAttempt) {
  const auto server = test::start_ws_server();
  RealtimeConfig config = test::local_config(server.port);
  config.extra_anchors_pem.clear();
  const auto tls = TlsContext::create();
  ASSERT_TRUE(tls.has_value());
  std::atomic<bool> stop{false};
  const auto stream = realtime_connect(config, *tls, "/s1", "tok", stop);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().kind, ErrorKind::network) << stream.error().message;
  EXPECT_NE(stream.error().message.find("TLS"), std::string::npos) << stream.error().message;
}

// A process that has used up its descriptors fails the attempt as this machine's fault, naming
// the limit, whether the name lookup (it reads the hosts file) or the socket finds none left.
TEST(RealtimeWebSocket, NoDescriptorLeftIsThisMachinesLimit) {
  const auto server = test::start_ws_server();
  const RealtimeConfig config = test::local_config(server.port);
  const auto tls = TlsContext::create(config.extra_anchors_pem);
  ASSERT_TRUE(tls.has_value());
  std::atomic<bool> stop{false};
  for (const char* host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    RealtimeConfig c = config;
    c.host = host;
    std::optional<Result<TlsStream>> stream;
    std::size_t limit = 0;
    {
      const test::SpareDescriptors none(0);
      limit = none.limit();
      stream = realtime_connect(c, *tls, "/s1", "tok", stop);
    }
    ASSERT_FALSE(stream->has_value());
    EXPECT_EQ(stream->error(),
              (ClientError{ErrorKind::local_failure,
                           "Chương trình đã dùng hết giới hạn tệp mở (" + std::to_string(limit) +
                               " tệp) — lỗi tại máy này, không phải lỗi mạng"}));
  }
  // With descriptors free again the link connects.
  EXPECT_TRUE(realtime_connect(config, *tls, "/s1", "tok", stop).has_value());
}

TEST(RealtimeWebSocket, HostThatIsNotADnsNameFailsBeforeAnyConnection) {
  RealtimeConfig config = test::local_config(test::free_loopback_port());
  config.host = "bad_host";
  const auto tls = TlsContext::create();
  ASSERT_TRUE(tls.has_value());
  std::atomic<bool> stop{false};
  const auto stream = realtime_connect(config, *tls, "/s1", "tok", stop);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().kind, ErrorKind::bad_setting) << stream.error().message;
  EXPECT_NE(stream.error().message.find("DNS"), std::string::npos);
}

// Finishes stop_and_join on another thread; false when it took longer than the time-out.
bool stops_within(LinkThread& link, std::chrono::milliseconds timeout) {
  auto done = std::async(std::launch::async, [&] { link.stop_and_join(); });
  return done.wait_for(timeout) == std::future_status::ready;
}

TEST(RealtimeStop, WhileConnectingToASilentPeer) {
  // A peer that takes the TCP connection and never says a word.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);

  RealtimeConfig config = test::local_config(ntohs(a.sin_port));
  config.connect_timeout = config.tls_timeout = config.upgrade_timeout = 120s;
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, config);
  const int peer = ::accept(listener, nullptr, nullptr);  // the link is now in its TLS handshake
  ASSERT_GE(peer, 0);
  EXPECT_TRUE(stops_within(link, 30s));
  EXPECT_EQ(items.status->get(), kChatStopped);
  ::close(peer);
  ::close(listener);
}

// A socket on 127.0.0.1 that completes connections (the backlog does) and never says a word.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// Each set-up step gives up after its own time-out when the peer stays silent; the others are
// long, so only the step's own limit can end it.
TEST(RealtimeTimeouts, SilentPeersFailTheAttempt) {
  const auto tls = TlsContext::create(test::test_authority().ca_pem);
  ASSERT_TRUE(tls.has_value());
  const auto with_long_limits = [](std::uint16_t port) {
    RealtimeConfig c = test::local_config(port);
    c.connect_timeout = c.proxy_reply_timeout = c.tls_timeout = c.upgrade_timeout = 120s;
    return c;
  };
  std::atomic<bool> stop{false};
  const auto connect_fails = [&](const RealtimeConfig& config, const std::string& step) {
    const auto began = std::chrono::steady_clock::now();
    const auto stream = realtime_connect(config, *tls, "/s1", "tok", stop);
    ASSERT_FALSE(stream.has_value()) << step;
    EXPECT_EQ(stream.error(), (ClientError{ErrorKind::network, step + ": timed out"}));
    EXPECT_LT(std::chrono::steady_clock::now() - began, 60s) << step;
  };
  {
    SilentListener peer;
    RealtimeConfig c = with_long_limits(peer.port());
    c.tls_timeout = 300ms;
    connect_fails(c, "TLS handshake");
  }
  {
    SilentListener proxy;
    test::ProxyEnvGuard env("http://127.0.0.1:" + std::to_string(proxy.port()));
    RealtimeConfig c = with_long_limits(4430);
    c.proxy_reply_timeout = 300ms;
    connect_fails(c, "reply");
  }
  {
    test::RawFrameServer server({RawScript{RawScript::Reply::custom, "", {}, false, false}});
    RealtimeConfig c = with_long_limits(server.port());
    c.upgrade_timeout = 300ms;
    connect_fails(c, "upgrade reply");
  }
}

TEST(RealtimeStop, DuringTheReconnectPause) {
  RealtimeConfig config = test::local_config(test::free_loopback_port());  // nothing listens there
  config.backoff_unit = 60s;
  config.pause_step = 500ms;
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, config);
  ASSERT_TRUE(test::eventually([&] { return items.status->get() == kChatReconnecting; }));
  EXPECT_TRUE(stops_within(link, 30s));
  EXPECT_EQ(items.status->get(), kChatStopped);
}

// ---------------------------------------------------------------- tinyproxy with Basic auth

TEST(RealtimeProxy, TunnelWithTheRightCredentials) {
  const auto server = test::start_ws_server();
  const test::TinyProxy proxy({{"omra", "s3cr.et"}});
  // "%2E" is the "." of the password: it must be decoded before Base64.
  test::ProxyEnvGuard env("http://omra:s3cr%2Eet@127.0.0.1:" + std::to_string(proxy.port()) + "/x");
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, test::local_config(server.port));
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "hello").has_value(); }));
  cells.sender.send(Json{{"via", "proxy"}});
  ASSERT_TRUE(test::eventually([&] { return find_message(items, "echo").has_value(); }));
  link.stop_and_join();
}

TEST(RealtimeProxy, WrongPasswordFailsTheAttempt) {
  const auto server = test::start_ws_server();
  const test::TinyProxy proxy({{"omra", "right"}});
  test::ProxyEnvGuard env("omra:wrong@127.0.0.1:" + std::to_string(proxy.port()));
  const auto tls = TlsContext::create(test::test_authority().ca_pem);
  ASSERT_TRUE(tls.has_value());
  std::atomic<bool> stop{false};
  const auto stream = realtime_connect(test::local_config(server.port), *tls, "/s1", "tok", stop);
  ASSERT_FALSE(stream.has_value());
  // tinyproxy 1.11 answers a CONNECT with bad credentials with 401 rather than 407; either is a
  // refusal, never a tunnel.
  EXPECT_EQ(stream.error().kind, ErrorKind::refused) << stream.error().message;
}

// A proxy that records the first request head and answers it with a fixed reply.
class ScriptedProxy {
 public:
  explicit ScriptedProxy(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::string head;
      char c = 0;
      while (::recv(fd, &c, 1, 0) == 1) {
        head += c;
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) break;
      }
      request_.set_value(head);
      ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(fd);
    });
  }
  ~ScriptedProxy() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::uint16_t port() const { return port_; }
  std::future<std::string> request() { return request_.get_future(); }

 private:
  std::string reply_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::promise<std::string> request_;
  std::thread thread_;
};

TEST(RealtimeProxy, A407IsNeverATunnel) {
  ScriptedProxy proxy(
      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n");
  auto request = proxy.request();
  // The credentials run to the last "@"; the path after the port is cut off.
  test::ProxyEnvGuard env("http://me@home:pa%20ss@127.0.0.1:" + std::to_string(proxy.port()) +
                          "/ignored");
  auto cells = test::make_link_cells("/s1", "tok");
  const auto items = cells.items;
  LinkThread link(cells.items, test::local_config(4430));
  ASSERT_EQ(request.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(request.get(),
            "CONNECT localhost:4430 HTTP/1.1\r\nHost: localhost:4430\r\n"
            "Proxy-Authorization: Basic bWVAaG9tZTpwYSBzcw==\r\n\r\n");  // "me@home:pa ss"
  ASSERT_TRUE(test::eventually([&] { return items.status->get() == kChatReconnecting; }));
}

TEST(RealtimeProxy, OtherSchemesAreRefused) {
  test::ProxyEnvGuard env("socks5://127.0.0.1:1");
  const auto tls = TlsContext::create();
  ASSERT_TRUE(tls.has_value());
  std::atomic<bool> stop{false};
  const auto stream = realtime_connect(test::local_config(1), *tls, "/s1", "tok", stop);
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().kind, ErrorKind::bad_setting) << stream.error().message;
  EXPECT_NE(stream.error().message.find("socks5"), std::string::npos);
}

// ---------------------------------------------------------------- scripted raw-frame server

struct RawRun {
  test::LinkCells cells = test::make_link_cells("/s1", "tok");
  std::optional<SessionEnd> end;
  std::string connect_error;
  std::optional<ErrorKind> connect_kind;
};

// One set-up against the raw server and, when it succeeds, one session.
RawRun run_raw(const test::RawFrameServer& server, std::vector<Json> outgoing = {}) {
  RawRun run;
  for (auto& m : outgoing) run.cells.sender.send(std::move(m));
  const auto tls = TlsContext::create(test::test_authority().ca_pem);
  EXPECT_TRUE(tls.has_value());
  auto stream = realtime_connect(test::local_config(server.port()), *tls, run.cells.items.prefix,
                                 run.cells.items.token, *run.cells.items.stop);
  if (!stream) {
    run.connect_error = stream.error().message;
    run.connect_kind = stream.error().kind;
    return run;
  }
  run.end = run_session(*stream, test::local_config(server.port()), run.cells.items);
  return run;
}

TEST(RealtimeRaw, UpgradeRepliesThatMustFail) {
  const struct {
    const char* name;
    RawScript script;
    const char* reason;
    ErrorKind kind;
  } cases[] = {
      {"wrong accept", RawScript{RawScript::Reply::wrong_accept, "", {}, false, false}, "Accept",
       ErrorKind::unexpected_reply},
      {"401 with 101 in it",
       RawScript{
           RawScript::Reply::custom,
           "HTTP/1.1 401 Unauthorized 101\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n",
           {},
           false,
           false},
       "401", ErrorKind::refused},
      {"certificate for another name", RawScript{RawScript::Reply::good, "", {}, false, true},
       "TLS", ErrorKind::network},
  };
  for (const auto& c : cases) {
    test::RawFrameServer server({c.script});
    const RawRun run = run_raw(server);
    EXPECT_FALSE(run.end.has_value()) << c.name;
    EXPECT_EQ(run.connect_kind, c.kind) << c.name << ": " << run.connect_error;
    EXPECT_NE(run.connect_error.find(c.reason), std::string::npos)
        << c.name << ": " << run.connect_error;
  }
}

TEST(RealtimeRaw, UpgradeRequestCarriesTheFixedHeaders) {
  test::RawFrameServer server(
      {RawScript{RawScript::Reply::good, "", {test::server_frame(kWsClose, "")}, false, false}});
  const RawRun run = run_raw(server);
  ASSERT_EQ(run.end, SessionEnd::close_frame);
  const auto done = server.wait_done(1, 20s);
  ASSERT_EQ(done.size(), 1u);
  const std::string& r = done[0].request;
  EXPECT_EQ(r.rfind("GET /s1/ws/tok HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\n"
                    "Connection: Upgrade\r\nSec-WebSocket-Key: ",
                    0),
            0u)
      << r;
  EXPECT_NE(r.find("\r\nSec-WebSocket-Version: 13\r\nOrigin: https://localhost\r\n\r\n"),
            std::string::npos);
}

TEST(RealtimeRaw, OddFramesFragmentsAndControlFrames) {
  const std::string split = test::server_frame(kWsText, "{\"split\":true}");
  test::RawFrameServer server({RawScript{
      RawScript::Reply::good,
      "",
      {test::server_frame(kWsText, "{\"n\":1}", true, 126),
       test::server_frame(kWsText, "{\"n\":2}", true, 127, true),
       test::server_frame(kWsText, "{\"frag\":", false) + test::server_frame(kWsPing, "x"),
       test::server_frame(kWsContinuation, "\"ok\"", false) + test::server_frame(kWsPong, "p"),
       test::server_frame(kWsContinuation, "}", true) + test::server_frame(kWsBinary, "bin") +
           test::server_frame(kWsText, "not json"),
       split.substr(0, 5), split.substr(5), test::server_frame(kWsClose, "")},
      false,
      false}});
  const RawRun run = run_raw(server, {Json{{"b", 1}, {"a", "x"}}});
  ASSERT_EQ(run.end, SessionEnd::close_frame) << run.connect_error;
  const auto inbox = run.cells.items.inbox->get();
  ASSERT_EQ(inbox.size(), 4u);
  EXPECT_EQ(dump_json(inbox[0]), "{\"n\":1}");
  EXPECT_EQ(dump_json(inbox[1]), "{\"n\":2}");
  EXPECT_EQ(dump_json(inbox[2]), "{\"frag\":\"ok\"}");
  EXPECT_EQ(dump_json(inbox[3]), "{\"split\":true}");
}

TEST(RealtimeRaw, ClientFramesAreMaskedTextAndPongs) {
  test::RawFrameServer server(
      {RawScript{RawScript::Reply::good,
                 "",
                 {test::server_frame(kWsPing, "") + test::server_frame(kWsPing, "second"),
                  test::server_frame(kWsClose, "")},
                 false,
                 false}});
  {
    const RawRun run = run_raw(server, {Json{{"b", 1}, {"a", "x"}}});
    ASSERT_EQ(run.end, SessionEnd::close_frame) << run.connect_error;
  }  // the link's stream is closed here, so the server's read ends
  const auto done = server.wait_done(1, 20s);
  ASSERT_EQ(done.size(), 1u);
  const auto frames = test::decode_frames(done[0].from_client);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].opcode, kWsText);
  EXPECT_EQ(frames[0].payload, "{\"a\":\"x\",\"b\":1}");
  EXPECT_EQ(frames[1].opcode, kWsPong);
  EXPECT_EQ(frames[1].payload, "second");  // one pong for two pings, with the last payload
  for (const auto& f : frames) {
    EXPECT_TRUE(f.fin);
    EXPECT_TRUE(f.masked);
  }
}

TEST(RealtimeRaw, SessionEnds) {
  std::string over_cap("\x81\x7F", 2);
  over_cap += std::string("\x00\x00\x00\x00\x01\x00\x00\x01", 8);
  const struct {
    const char* name;
    RawScript script;
    std::vector<SessionEnd> ends;  // a closed TLS stream may read as ended or as failed
  } cases[] = {
      {"close followed by more data",
       RawScript{RawScript::Reply::good,
                 "",
                 {test::server_frame(kWsText, "{\"n\":1}") + test::server_frame(kWsClose, "") +
                  test::server_frame(kWsText, "{\"n\":2}")},
                 false,
                 false},
       {SessionEnd::close_frame}},
      {"truncated frame",
       RawScript{RawScript::Reply::good,
                 "",
                 {test::server_frame(kWsText, "{\"n\":1}") +
                  test::server_frame(kWsText, "{\"n\":2}").substr(0, 5)},
                 true,
                 false},
       {SessionEnd::stream_ended, SessionEnd::read_failed}},
      {"over-cap length",
       RawScript{RawScript::Reply::good,
                 "",
                 {test::server_frame(kWsText, "{\"n\":1}") + over_cap},
                 false,
                 false},
       {SessionEnd::too_large}},
  };
  for (const auto& c : cases) {
    test::RawFrameServer server({c.script});
    const RawRun run = run_raw(server);
    ASSERT_TRUE(run.end.has_value()) << c.name << ": " << run.connect_error;
    EXPECT_NE(std::find(c.ends.begin(), c.ends.end(), *run.end), c.ends.end()) << c.name;
    const auto inbox = run.cells.items.inbox->get();
    ASSERT_EQ(inbox.size(), 1u) << c.name;
    EXPECT_EQ(dump_json(inbox[0]), "{\"n\":1}") << c.name;
  }
}

TEST(RealtimeRaw, ControlFrameRulesEndTheSession) {
  const struct {
    const char* name;
    std::string frame;
  } cases[] = {
      {"ping of 1 MiB", test::server_frame(kWsPing, std::string(1 << 20, 'p'))},
      {"ping of 126 bytes", test::server_frame(kWsPing, std::string(126, 'p'))},
      {"fragmented ping",
       test::server_frame(kWsPing, "a", false) + test::server_frame(kWsContinuation, "b")},
      {"fragmented close", test::server_frame(kWsClose, "", false)},
      {"continuation with no message started", test::server_frame(kWsContinuation, "{}")},
  };
  for (const auto& c : cases) {
    test::RawFrameServer server({RawScript{
        RawScript::Reply::good,
        "",
        {test::server_frame(kWsText, "{\"n\":1}"),
         c.frame + test::server_frame(kWsText, "{\"n\":2}") + test::server_frame(kWsPing, "x")},
        false,
        false}});
    {
      const RawRun run = run_raw(server);
      ASSERT_EQ(run.end, SessionEnd::protocol_error) << c.name << ": " << run.connect_error;
      const auto inbox = run.cells.items.inbox->get();
      ASSERT_EQ(inbox.size(), 1u) << c.name;
      EXPECT_EQ(dump_json(inbox[0]), "{\"n\":1}") << c.name;
    }
    // Nothing after the bad frame is answered: no pong, for it or for the ping behind it.
    const auto done = server.wait_done(1, 20s);
    ASSERT_EQ(done.size(), 1u) << c.name;
    EXPECT_TRUE(test::decode_frames(done[0].from_client).empty()) << c.name;
  }
}

TEST(RealtimeRaw, AProtocolErrorReconnects) {
  test::RawFrameServer server(
      {RawScript{
           RawScript::Reply::good, "", {test::server_frame(kWsPing, "", false)}, false, false},
       RawScript{
           RawScript::Reply::good, "", {test::server_frame(kWsText, "{\"n\":2}")}, false, false}});
  RealtimeConfig config = test::local_config(server.port());
  auto cells = test::make_link_cells("/s1", "tok");
  LinkThread link(cells.items, config);
  ASSERT_TRUE(test::eventually([&] { return cells.items.inbox->get().size() == 1; }));
  link.stop_and_join();
  EXPECT_EQ(dump_json(cells.items.inbox->get()[0]), "{\"n\":2}");
  EXPECT_GE(server.wait_done(2, 20s).size(), 2u);
}

TEST(RealtimeRaw, ServerThatClosesAtOnceGetsAGrowingPause) {
  // Every connection is upgraded and closed at once; if each of those short sessions started
  // the count again, five connections would come within four single pauses.
  test::RawFrameServer server(
      {RawScript{RawScript::Reply::good, "", {test::server_frame(kWsClose, "")}, true, false}});
  RealtimeConfig config = test::local_config(server.port());
  config.backoff_unit = 50ms;
  auto cells = test::make_link_cells("/s1", "tok");
  LinkThread link(cells.items, config);
  const auto done = server.wait_done(5, 60s);
  link.stop_and_join();
  ASSERT_GE(done.size(), 5u);
  // Pauses of 2, 4, 8 and 16 units at the least, never shorter.
  EXPECT_GE(done[4].accepted - done[0].accepted, 30 * 50ms);
}

}  // namespace
}  // namespace omra
