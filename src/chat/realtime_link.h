#pragma once
// The realtime chat link: connection (direct or through an HTTP proxy tunnel), TLS, WebSocket
// upgrade, the session loop and reconnects with a growing pause.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chat/chat_channel.h"
#include "chat/chat_inbox.h"
#include "chat/tls_stream.h"
#include "chat/ws_frame.h"
#include "client/result.h"

namespace omra {

// Where the link connects and how long each step may take.
struct RealtimeConfig {
  std::string host;  // TLS server name, Host header and CONNECT target
  std::uint16_t port = 443;
  std::string origin;             // the web origin, sent as Origin
  std::string realtime_path;      // between the server prefix and the token
  std::string extra_anchors_pem;  // more trusted roots; the program itself adds none

  std::chrono::milliseconds connect_timeout{15000};
  std::chrono::milliseconds proxy_reply_timeout{15000};
  std::chrono::milliseconds tls_timeout{15000};
  std::chrono::milliseconds upgrade_timeout{15000};
  std::chrono::milliseconds send_timeout{15000};
  std::chrono::milliseconds read_wait{200};      // one read of a session pass
  std::chrono::milliseconds pause_step{500};     // the stop flag is looked at between these
  std::chrono::milliseconds backoff_unit{1000};  // the pause is 2^n of these, at most 30
  // A session that lasted this long starts the attempt count again.
  std::chrono::milliseconds stable_session{60000};
};

// The host is the web origin with every "https://" taken out.
std::string realtime_host_from_origin(std::string_view web_origin);

// The link's settings for the game: port 443, host from the origin, default time-outs.
RealtimeConfig realtime_config(std::string_view web_origin, std::string_view realtime_path);

// What the link thread is given; the user interface's handle keeps the other ends.
struct RealtimeLinkItems {
  ChatReceiver outbox;
  std::string prefix;
  std::string token;
  std::shared_ptr<std::atomic<bool>> stop;
  std::shared_ptr<ChatStatus> status;
  std::shared_ptr<ChatInbox> inbox;
};

// One set-up, from the proxy choice to the accepted upgrade. The proxy value is read from the
// environment here, anew for every attempt.
Result<TlsStream> realtime_connect(const RealtimeConfig& config, const TlsContext& tls,
                                   std::string_view prefix, std::string_view token,
                                   const std::atomic<bool>& stop);

enum class SessionEnd {
  stopped,
  close_frame,
  stream_ended,
  read_failed,
  send_failed,
  too_large,
  protocol_error,
};

// Passes messages both ways until the stop flag, a close frame or a failure.
SessionEnd run_session(TlsStream& stream, const RealtimeConfig& config,
                       const RealtimeLinkItems& items);

// Pause before the next attempt: min(2^min(n, 5), 30) back-off units.
std::chrono::milliseconds reconnect_pause(unsigned attempts, std::chrono::milliseconds unit);

// The attempt counter after a failed set-up (session_length absent) or an ended session: only a
// session that lasted stable_session starts the count again at 1.
unsigned next_attempt_count(unsigned attempts,
                            std::optional<std::chrono::milliseconds> session_length,
                            std::chrono::milliseconds stable_session);

// Runs until the stop flag is seen; reports nothing but the status texts.
void realtime_connection_loop(const RealtimeLinkItems& items, const RealtimeConfig& config);

// The link thread's body.
void realtime_job(const RealtimeLinkItems& items, const RealtimeConfig& config);

}  // namespace omra
