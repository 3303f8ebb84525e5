#pragma once
// WebSocket framing (RFC 6455, version 13): the frame writer and the reader over the bytes a
// session has received.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace omra {

inline constexpr std::uint8_t kWsContinuation = 0x0;
inline constexpr std::uint8_t kWsText = 0x1;
inline constexpr std::uint8_t kWsBinary = 0x2;
inline constexpr std::uint8_t kWsClose = 0x8;
inline constexpr std::uint8_t kWsPing = 0x9;
inline constexpr std::uint8_t kWsPong = 0xA;

// Largest frame payload and largest assembled message the reader accepts.
inline constexpr std::uint64_t kWsMaxPayload = std::uint64_t{16} * 1024 * 1024;
// Largest payload of a control frame (close, ping, pong and the reserved 0xB-0xF).
inline constexpr std::uint64_t kWsMaxControlPayload = 125;

using WsMaskKey = std::array<std::uint8_t, 4>;

// One final, masked frame: header, key and masked payload in one buffer.
std::string ws_encode_frame(std::uint8_t opcode, std::string_view payload, const WsMaskKey& key);

// A masking key from the system's cryptographic random source.
WsMaskKey ws_random_mask_key();

// What one session's reader keeps between reads.
struct WsReader {
  std::string buffer;                       // received, not yet taken as frames
  std::string message;                      // payload of the message being assembled
  std::uint8_t kind = 0;                    // 0 none, 1 text, 2 binary
  std::optional<std::string> pending_pong;  // payload of the last ping of this pass
  std::uint64_t max_payload = kWsMaxPayload;
};

enum class WsTake {
  more,       // every complete frame was taken; wait for more bytes
  closed,     // a close frame came; later bytes stay unread
  too_large,  // a frame or message over the cap, or a length with its top bit set
  // A control frame that is fragmented or longer than 125 bytes, or a continuation with no
  // message started.
  protocol_error,
};

// Takes every complete frame from the front of reader.buffer and handles it; each complete
// text message goes to on_text. A ping leaves its payload in reader.pending_pong for the
// caller to answer.
WsTake ws_take_frames(WsReader& reader, const std::function<void(std::string_view)>& on_text);

}  // namespace omra
