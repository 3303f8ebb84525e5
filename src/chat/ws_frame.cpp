/*
 * Builds client WebSocket frames and parses the frames a session receives. ws_encode_frame writes
 * one final masked frame, using the shortest length form that fits, and ws_random_mask_key
 * supplies its key. ws_take_frames walks reader.buffer frame by frame and unmasks each payload. It
 * joins text or binary fragments in reader.message, where a nonzero reader.kind marks an open
 * message, and hands each finished text message to on_text. It keeps the latest ping payload in
 * pending_pong and erases only the bytes of frames it fully took, so a partial frame waits in the
 * buffer for the next call.
 */
#include "chat/ws_frame.h"

#include <openssl/rand.h>

namespace omra {

std::string ws_encode_frame(std::uint8_t opcode, std::string_view payload, const WsMaskKey& key) {
  const std::uint64_t n = payload.size();
  std::string frame;
  frame.reserve(14 + payload.size());
  // FIN is always set and the opcode keeps only its low four bits, so a text frame starts with
  // 0x81.
  frame += static_cast<char>(0x80 | (opcode & 0x0F));
  if (n <= 125) {
    // The mask bit 0x80 is set in every length form; a 100-byte payload gives 0xE4.
    frame += static_cast<char>(0x80 | n);
  } else if (n <= 0xFFFF) {
    // 126 announces a 16-bit big-endian length: a 300-byte payload gives 0xFE 0x01 0x2C.
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>((n >> 8) & 0xFF);
    frame += static_cast<char>(n & 0xFF);
  } else {
    frame += static_cast<char>(0x80 | 127);
    // 127 announces eight big-endian length bytes, written from shift 56 down to 0.
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((n >> shift) & 0xFF);
  }
  // The four key bytes sit between the length fields and the payload.
  for (const std::uint8_t b : key) frame += static_cast<char>(b);
  const std::size_t start = frame.size();
  frame.append(payload);
  for (std::size_t i = 0; i < payload.size(); ++i) {
    // Payload byte i is XORed with key[i % 4], so byte 5 uses key[1].
    frame[start + i] = static_cast<char>(static_cast<std::uint8_t>(frame[start + i]) ^ key[i % 4]);
  }
  return frame;
}

WsMaskKey ws_random_mask_key() {
  WsMaskKey key{};
  // RAND_bytes only fails when the system's random source is unusable; a zero key still
  // frames correctly.
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) key = {};
  return key;
}

WsTake ws_take_frames(WsReader& reader, const std::function<void(std::string_view)>& on_text) {
  const std::string& buf = reader.buffer;
  std::size_t pos = 0;  // frames before pos are taken; erased once at the end
  WsTake outcome = WsTake::more;
  // Two bytes is the smallest header; with fewer, the loop ends and the outcome stays more.
  while (buf.size() - pos >= 2) {
    const auto b0 = static_cast<std::uint8_t>(buf[pos]);
    const auto b1 = static_cast<std::uint8_t>(buf[pos + 1]);
    const bool fin = (b0 & 0x80) != 0;
    const std::uint8_t opcode = b0 & 0x0F;
    const bool masked = (b1 & 0x80) != 0;
    const std::uint8_t code = b1 & 0x7F;
    const std::size_t avail = buf.size() - pos;
    std::size_t header = 2;
    std::uint64_t length = code;
    if (code == 126) {
      header = 4;
      // When the extended length has not fully arrived, the loop stops without taking the frame,
      // and pos stays at the frame's start.
      if (avail < header) break;
      length = static_cast<std::uint64_t>(static_cast<std::uint8_t>(buf[pos + 2])) << 8 |
               static_cast<std::uint8_t>(buf[pos + 3]);
    } else if (code == 127) {
      header = 10;
      if (avail < header) break;
      length = 0;
      for (std::size_t i = 0; i < 8; ++i) {
        length = length << 8 | static_cast<std::uint8_t>(buf[pos + 2 + i]);
      }
    }
    // Refused from the header alone, before any of the payload is waited for.
    const bool control = (opcode & 0x8) != 0;
    // A continuation is accepted only while kind is nonzero, which is the case after a non-final
    // text or binary frame.
    if ((control && (!fin || length > kWsMaxControlPayload)) ||
        (opcode == kWsContinuation && reader.kind == 0)) {
      outcome = WsTake::protocol_error;
      break;
    }
    // The cap (far below 2^63) also refuses lengths with the top bit set.
    if (length > reader.max_payload) {
      outcome = WsTake::too_large;
      break;
    }
    // The masking key follows the length fields, so it is counted as part of the header.
    if (masked) header += 4;
    // length is capped, so this neither overflows nor waits for more than the cap.
    if (avail < header || avail - header < length) break;
    std::string payload = buf.substr(pos + header, static_cast<std::size_t>(length));
    if (masked) {
      // The key is the last four header bytes.
      const char* key = buf.data() + pos + header - 4;
      for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ key[i % 4]);
    }
    // pos advances before the frame is handled, so a frame that ends the pass is still erased.
    pos += header + static_cast<std::size_t>(length);

    switch (opcode) {
      case kWsContinuation:
        // The assembled message is capped as well as each frame: with the 16 MiB default, 8 MiB
        // fragments pass twice and fail on the third.
        if (reader.message.size() + payload.size() > reader.max_payload) {
          outcome = WsTake::too_large;
        } else {
          reader.message += payload;
        }
        break;
      case kWsText:
      case kWsBinary:
        // A new text or binary frame replaces any unfinished message.
        reader.message = std::move(payload);
        reader.kind = opcode;
        break;
      case kWsClose:
        // Close ends the pass; the bytes after it stay in the buffer.
        outcome = WsTake::closed;
        break;
      case kWsPing:
        // Only the last ping of a pass is kept, because each one overwrites the previous payload.
        reader.pending_pong = std::move(payload);
        break;
      default:  // pong and reserved opcodes
        break;
    }
    if (outcome != WsTake::more) break;
    // Only opcodes 0 to 2 with FIN finish a message, so control frames between fragments leave the
    // message being assembled intact.
    if (fin && opcode <= kWsBinary) {
      // Binary messages are assembled and then cleared without a callback.
      if (reader.kind == kWsText) on_text(reader.message);
      reader.message.clear();
      reader.kind = 0;
    }
  }
  // The taken frames are erased once, at the end, rather than frame by frame.
  reader.buffer.erase(0, pos);
  return outcome;
}

}  // namespace omra
