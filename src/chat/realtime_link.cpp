/*
 * Runs the chat link on its own thread. realtime_connection_loop keeps one TLS context once it can
 * be created, then calls realtime_connect and run_session repeatedly until the shared stop flag is
 * set. realtime_connect opens a TCP socket, either directly or through an HTTP CONNECT tunnel
 * named by the environment, then does the TLS handshake and the WebSocket upgrade. run_session
 * then moves JSON messages between the outbox, the socket and the inbox. Between attempts the loop
 * sets a status text and sleeps a back-off pause in short steps, so a stop is noticed quickly.
 */
#include "chat/realtime_link.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "chat/proxy_value.h"
#include "chat/ws_handshake.h"
#include "data/proxy_env.h"

namespace omra {

using std::chrono::milliseconds;

namespace {

// Byte caps passed to read_head for the proxy reply and the upgrade reply; a head of up to this
// many bytes, terminator included, is accepted.
constexpr std::size_t kProxyReplyLimit = 16385;
constexpr std::size_t kUpgradeReplyLimit = 65537;
// read_some appends at most this many bytes to the reader's buffer on each pass.
constexpr std::size_t kReadChunk = 65536;

bool stopped(const std::atomic<bool>& stop) {
  return stop.load();
}

// Returns a socket ready for TLS to config.host. When the environment names no proxy, this is a
// direct connection. Otherwise it is a connection to the proxy, on which a CONNECT was sent and
// answered with a 2xx status. A proxy value that does not parse fails the attempt instead of
// falling back to a direct connection.
Result<Socket> open_tunnel_or_direct(const RealtimeConfig& config, const std::atomic<bool>& stop) {
  const std::string proxy_value = proxy_from_environment();
  if (proxy_value.empty()) {
    return tcp_connect(config.host, config.port, WaitLimit::after(config.connect_timeout, &stop));
  }
  auto proxy = parse_proxy_value(proxy_value);
  if (!proxy) return proxy.error();
  auto socket =
      tcp_connect(proxy->host, proxy->port, WaitLimit::after(config.connect_timeout, &stop));
  if (!socket) return socket.error();
  if (stopped(stop)) return fail(ErrorKind::stopped, "stopped");
  // One deadline covers both sending the CONNECT request and reading the whole reply head.
  const WaitLimit reply_limit = WaitLimit::after(config.proxy_reply_timeout, &stop);
  if (auto sent = send_all(socket->fd(), proxy_connect_request(*proxy, config.host, config.port),
                           reply_limit);
      !sent) {
    return sent.error();
  }
  // read_head stops at the blank line, so no byte after the proxy's reply head is consumed and the
  // TLS handshake starts on an untouched stream.
  auto reply = read_head(socket->fd(), kProxyReplyLimit, reply_limit);
  if (!reply) return reply.error();
  if (!proxy_reply_opens_tunnel(*reply)) {
    // Keeps only the status line for the message, at most 200 bytes: with no CRLF in the reply,
    // find gives npos and the first 200 bytes are used.
    const std::string status = reply->substr(0, std::min(reply->find("\r\n"), std::size_t{200}));
    return fail(ErrorKind::refused, "proxy refused the tunnel: " + status);
  }
  return socket;
}

}  // namespace

std::string realtime_host_from_origin(std::string_view web_origin) {
  std::string host(web_origin);
  for (auto at = host.find("https://"); at != std::string::npos; at = host.find("https://", at)) {
    host.erase(at, 8);
  }
  return host;
}

RealtimeConfig realtime_config(std::string_view web_origin, std::string_view realtime_path) {
  RealtimeConfig config;
  config.host = realtime_host_from_origin(web_origin);
  config.origin = std::string(web_origin);
  config.realtime_path = std::string(realtime_path);
  return config;
}

Result<TlsStream> realtime_connect(const RealtimeConfig& config, const TlsContext& tls,
                                   std::string_view prefix, std::string_view token,
                                   const std::atomic<bool>& stop) {
  // Checked before any connection, so a bad origin fails as bad_setting without touching the
  // network.
  if (!is_valid_dns_name(config.host))
    return fail(ErrorKind::bad_setting, "realtime host is not a DNS name");
  auto socket = open_tunnel_or_direct(config, stop);
  if (!socket) return socket.error();
  // Stop is checked again between steps, because a step that finished just as stop was set still
  // returns success.
  if (stopped(stop)) return fail(ErrorKind::stopped, "stopped");
  set_no_delay(socket->fd());
  auto stream = TlsStream::connect(tls, std::move(*socket), config.host,
                                   WaitLimit::after(config.tls_timeout, &stop));
  if (!stream) return stream.error();
  if (stopped(stop)) return fail(ErrorKind::stopped, "stopped");
  // The same key goes into the request and is handed to check_upgrade_reply to verify the server's
  // answer.
  auto key = make_websocket_key();
  if (!key) return key.error();
  // The path carries the token: it goes on the wire and nowhere else.
  const WaitLimit upgrade_limit = WaitLimit::after(config.upgrade_timeout, &stop);
  const std::string request = upgrade_request(upgrade_path(prefix, config.realtime_path, token),
                                              config.host, *key, config.origin);
  if (auto sent = stream->write_all(request, upgrade_limit); !sent) return sent.error();
  auto reply = stream->read_head(kUpgradeReplyLimit, upgrade_limit);
  if (!reply) return reply.error();
  if (auto ok = check_upgrade_reply(*reply, *key); !ok) return ok.error();
  return stream;
}

SessionEnd run_session(TlsStream& stream, const RealtimeConfig& config,
                       const RealtimeLinkItems& items) {
  WsReader reader;
  // Each frame gets a fresh mask key and its own send deadline; the write result is reduced to
  // success or failure.
  const auto send_frame = [&](std::uint8_t opcode, std::string_view payload) {
    return stream
        .write_all(ws_encode_frame(opcode, payload, ws_random_mask_key()),
                   WaitLimit::after(config.send_timeout, items.stop.get()))
        .has_value();
  };
  while (true) {
    // Every queued outgoing message is sent before reading, so a message waits at most about one
    // read pass.
    while (auto message = items.outbox.try_receive()) {
      if (!send_frame(kWsText, dump_json(*message))) return SessionEnd::send_failed;
    }
    // A time-out is a normal pass; it only gives the outbox and the stop flag another turn.
    switch (stream.read_some(reader.buffer, kReadChunk, config.read_wait)) {
      case TlsRead::data:
      case TlsRead::timed_out:
        break;
      case TlsRead::closed:
        return SessionEnd::stream_ended;
      case TlsRead::failed:
        return SessionEnd::read_failed;
    }
    // Decodes every complete frame now in the buffer and hands each text message to the inbox.
    const WsTake taken = ws_take_frames(
        reader, [&](std::string_view text) { push_incoming_message(*items.inbox, text); });
    if (taken == WsTake::too_large) return SessionEnd::too_large;
    if (taken == WsTake::protocol_error) return SessionEnd::protocol_error;
    // The owed pong is handled before the close check, so it is sent even when the same pass also
    // brought a close frame.
    if (reader.pending_pong) {
      // The value is moved out and then reset, because a moved-from optional still holds a value
      // and would be sent again next pass.
      const std::string payload = std::move(*reader.pending_pong);
      reader.pending_pong.reset();
      if (!send_frame(kWsPong, payload)) return SessionEnd::send_failed;
    }
    if (taken == WsTake::closed) return SessionEnd::close_frame;
    // Stop is looked at once per pass, so it takes effect within about read_wait plus any send in
    // progress.
    if (items.stop->load()) return SessionEnd::stopped;
  }
}

milliseconds reconnect_pause(unsigned attempts, milliseconds unit) {
  // attempts 0 gives 1 unit, 1 gives 2, 3 gives 8, 4 gives 16, and 5 or more give 32 capped to 30.
  // With the default 1000 ms unit the longest pause is 30 s; the exponent cap also keeps the shift
  // small.
  const unsigned exponent = std::min(attempts, 5u);
  return unit * std::min(1u << exponent, 30u);
}

unsigned next_attempt_count(unsigned attempts, std::optional<milliseconds> session_length,
                            milliseconds stable_session) {
  // A stable session resets to 1, not 0, so the next pause is still 2 units.
  if (session_length && *session_length >= stable_session) return 1;
  // Saturates instead of wrapping to 0, which would bring back the shortest pause.
  return attempts == UINT_MAX ? attempts : attempts + 1;
}

void realtime_connection_loop(const RealtimeLinkItems& items, const RealtimeConfig& config) {
  const std::atomic<bool>& stop = *items.stop;
  // Created lazily and kept for later attempts. If creation fails, for example for extra anchors
  // with no certificate, it is retried on the next pass and the pass counts as a failed attempt.
  std::optional<TlsContext> tls;
  unsigned attempts = 0;
  while (!stop.load()) {
    // Stays empty when set-up fails, so the attempt count grows.
    std::optional<milliseconds> session_length;
    if (!tls) {
      if (auto made = TlsContext::create(config.extra_anchors_pem)) tls = std::move(*made);
    }
    if (tls) {
      if (auto stream = realtime_connect(config, *tls, items.prefix, items.token, stop)) {
        items.status->set(std::string(kChatConnected));
        const auto began = SteadyClock::now();
        (void)run_session(*stream, config, items);
        session_length = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - began);
      }
      // The stream closes here; no close frame is sent.
    }
    attempts = next_attempt_count(attempts, session_length, config.stable_session);
    if (stop.load()) break;
    items.status->set(std::string(kChatReconnecting));
    const milliseconds pause = reconnect_pause(attempts, config.backoff_unit);
    // Rounds the pause up to whole steps so stop is checked between sleeps. With 500 ms steps,
    // 2000 ms is 4 sleeps and 1200 ms is 3 sleeps (1500 ms). A pause shorter than a step, say 300
    // ms, is 1 sleep of 300 ms.
    const auto steps = std::max<std::int64_t>(
        1, (pause + config.pause_step - milliseconds(1)) / config.pause_step);
    for (std::int64_t i = 0; i < steps && !stop.load(); ++i) {
      std::this_thread::sleep_for(std::min(config.pause_step, pause));
    }
  }
  // Reached only after stop is seen, so this is the last status text set.
  items.status->set(std::string(kChatStopped));
}

// Thread entry point; returns when the loop sees the stop flag.
void realtime_job(const RealtimeLinkItems& items, const RealtimeConfig& config) {
  realtime_connection_loop(items, config);
}

}  // namespace omra
