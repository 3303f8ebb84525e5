// Any bytes from a server, fed to the frame reader in pieces as reads deliver them: nothing may
// crash, overflow or grow past the caps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chat/ws_frame.h"
#include "data/json.h"
#include "data/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the read size, so frames are also cut at every place.
  const std::size_t step = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  omra::WsReader reader;
  reader.max_payload = 4096;  // small, so the caps are reached often
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    reader.buffer.append(bytes.substr(at, step));
    const omra::WsTake taken = omra::ws_take_frames(reader, [](std::string_view text) {
      if (text.size() > 4096) __builtin_trap();
      (void)omra::parse_json(text);
    });
    if (reader.message.size() > reader.max_payload) __builtin_trap();
    if (reader.pending_pong && reader.pending_pong->size() > omra::kWsMaxControlPayload)
      __builtin_trap();
    reader.pending_pong.reset();
    if (taken != omra::WsTake::more) break;
  }
  // What we write, our reader takes back whole.
  const std::string_view payload = bytes.substr(0, 300);
  omra::WsReader back;
  back.buffer = omra::ws_encode_frame(omra::kWsText, payload, {data[0], 1, 2, 3});
  std::size_t seen = 0;
  if (omra::ws_take_frames(back,
                           [&](std::string_view text) {
                             if (text != payload) __builtin_trap();
                             ++seen;
                           }) != omra::WsTake::more ||
      seen != 1 || !back.buffer.empty()) {
    __builtin_trap();
  }
  return 0;
}
