/*
 * Tests the WebSocket frame writer and the frame reader. ws_encode_frame output is checked byte
 * for byte for masking and for each of the three length forms, then read back through the test
 * decoder. The reader tests append bytes to one WsReader with feed and call ws_take_frames. The
 * reader's buffer, unfinished message, kind and pending_pong carry over from one call to the next,
 * so the order of feeds matters. Texts come out through the callback in frame order, and the
 * returned WsTake value tells whether to keep reading or to stop.
 */
#include "chat/ws_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/chat/chat_peers.h"

namespace omra {
namespace {

using test::server_frame;

// A fixed mask key makes the masked bytes predictable, so the tests can compare them exactly.
const WsMaskKey kKey{0x01, 0x02, 0x03, 0x04};

TEST(WsEncode, SmallTextFrameBytes) {
  const std::string f = ws_encode_frame(kWsText, "hello", kKey);
  // 11 bytes is 2 header bytes, plus the 4 key bytes, plus the 5 payload bytes.
  ASSERT_EQ(f.size(), 11u);
  EXPECT_EQ(static_cast<std::uint8_t>(f[0]), 0x81);
  EXPECT_EQ(static_cast<std::uint8_t>(f[1]), 0x85);
  EXPECT_EQ(f.substr(2, 4), "\x01\x02\x03\x04");
  const std::string plain = "hello";
  for (std::size_t i = 0; i < 5; ++i) {
    // Each payload byte is XORed with key byte i % 4; for example 'h' at i = 0 is XORed with 0x01,
    // and the fifth byte, 'o', wraps back to key byte 0.
    EXPECT_EQ(static_cast<std::uint8_t>(f[6 + i]),
              static_cast<std::uint8_t>(plain[i]) ^ kKey[i % 4]);
  }
}

TEST(WsEncode, LengthEncodings) {
  struct Case {
    std::size_t size;
    std::string header;  // after byte 0
  };
  // Each case is a size on either side of a length-form boundary: 125 fits in 7 bits, 126 and
  // 65535 take the 126 marker with 16 bits, and 65536 takes the 127 marker with 64 bits, each with
  // the mask bit set.
  const Case cases[] = {
      {125, "\xFD"},
      {126, std::string("\xFE\x00\x7E", 3)},
      {65535, "\xFE\xFF\xFF"},
      {65536, std::string("\xFF\x00\x00\x00\x00\x00\x01\x00\x00", 9)},
  };
  for (const auto& c : cases) {
    const std::string f = ws_encode_frame(kWsPong, std::string(c.size, 'x'), kKey);
    EXPECT_EQ(static_cast<std::uint8_t>(f[0]), 0x8A);
    EXPECT_EQ(f.substr(1, c.header.size()), c.header) << c.size;
    // The total is the first byte, the length header, the 4-byte key and the payload.
    EXPECT_EQ(f.size(), 1 + c.header.size() + 4 + c.size);
    // Our own reader takes back what we wrote.
    const auto frames = test::decode_frames(f);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, std::string(c.size, 'x'));
  }
}

TEST(WsEncode, RandomMaskKeysDiffer) {
  // Four random bytes twice alike in a row would point at a fixed source.
  const WsMaskKey a = ws_random_mask_key();
  WsMaskKey b = ws_random_mask_key();
  // Up to three retries, so the test fails only if four draws in a row come out equal.
  for (int i = 0; i < 3 && a == b; ++i) b = ws_random_mask_key();
  EXPECT_NE(a, b);
}

// Collects what one feed call delivered and the outcome that ws_take_frames returned.
struct Taken {
  std::vector<std::string> texts;
  WsTake outcome = WsTake::more;
};

// Bytes are appended to the reader's own buffer, not replaced, so anything left over from an
// earlier feed is read first.
Taken feed(WsReader& reader, std::string_view bytes) {
  Taken t;
  reader.buffer.append(bytes);
  t.outcome = ws_take_frames(reader, [&](std::string_view text) { t.texts.emplace_back(text); });
  return t;
}

// Short lengths written in the longer 16- and 64-bit forms, and a masked frame from the server
// side, must all be accepted; when every frame is taken whole, the buffer ends up empty.
TEST(WsReader, OddButValidLengthEncodingsAndMasks) {
  WsReader r;
  const auto t =
      feed(r, server_frame(kWsText, "a", true, 126) + server_frame(kWsText, "bc", true, 127) +
                  server_frame(kWsText, "masked", true, -1, true) +
                  server_frame(kWsText, std::string(300, 'z')));
  EXPECT_EQ(t.outcome, WsTake::more);
  EXPECT_EQ(t.texts, (std::vector<std::string>{"a", "bc", "masked", std::string(300, 'z')}));
  EXPECT_TRUE(r.buffer.empty());
}

TEST(WsReader, FrameSplitAcrossReadsIsTakenOnceWhole) {
  const std::string f = server_frame(kWsText, std::string(70000, 'q'));
  // Cuts 1, 3 and 9 fall inside the header, because a 70000-byte payload needs the 64-bit length
  // form: 2 + 8 = 10 header bytes. Cut 10 falls just after the header, and the last cut leaves one
  // payload byte missing.
  for (const std::size_t cut :
       {std::size_t{1}, std::size_t{3}, std::size_t{9}, std::size_t{10}, f.size() - 1}) {
    WsReader r;
    EXPECT_TRUE(feed(r, f.substr(0, cut)).texts.empty()) << cut;
    // An incomplete frame consumes nothing; every byte waits in the buffer until the rest arrives.
    EXPECT_EQ(r.buffer.size(), cut);
    const auto t = feed(r, f.substr(cut));
    ASSERT_EQ(t.texts.size(), 1u) << cut;
    EXPECT_EQ(t.texts[0].size(), 70000u);
  }
}

// A ping and a pong between fragments must not break the text being assembled. The ping payload is
// kept for a reply, the pong is ignored, and the final continuation clears kind and message.
TEST(WsReader, FragmentsWithControlFramesBetween) {
  WsReader r;
  const auto t =
      feed(r, server_frame(kWsText, "{\"a\":", false) + server_frame(kWsPing, "x") +
                  server_frame(kWsContinuation, "1", false) + server_frame(kWsPong, "ignored") +
                  server_frame(kWsContinuation, "}", true));
  EXPECT_EQ(t.texts, (std::vector<std::string>{"{\"a\":1}"}));
  EXPECT_EQ(r.pending_pong, "x");
  EXPECT_EQ(r.kind, 0);
  EXPECT_TRUE(r.message.empty());
}

TEST(WsReader, PingsLeaveTheLastPayload) {
  WsReader r;
  // An empty ping still sets pending_pong, to an empty value; a later ping overwrites it, so only
  // the last payload is answered.
  feed(r, server_frame(kWsPing, ""));
  EXPECT_EQ(r.pending_pong, "");
  feed(r, server_frame(kWsPing, "abc") + server_frame(kWsPing, "second"));
  EXPECT_EQ(r.pending_pong, "second");
}

TEST(WsReader, BinaryIsDroppedAndNewMessageDiscardsUnfinished) {
  WsReader r;
  // A binary frame gives no text, an unfinished text is dropped when a new text frame starts, and
  // reserved opcode 0x3 delivers nothing.
  const auto t = feed(r, server_frame(kWsBinary, "bin") + server_frame(kWsText, "lost", false) +
                             server_frame(kWsText, "kept") + server_frame(0x3, "reserved"));
  EXPECT_EQ(t.texts, (std::vector<std::string>{"kept"}));
}

TEST(WsReader, CloseStopsTakingLaterBytes) {
  WsReader r;
  const std::string after = server_frame(kWsText, "after");
  const auto t =
      feed(r, server_frame(kWsText, "before") + server_frame(kWsClose, "\x03\xe8") + after);
  EXPECT_EQ(t.outcome, WsTake::closed);
  EXPECT_EQ(t.texts, (std::vector<std::string>{"before"}));
  // Bytes after the close frame stay in the buffer untouched.
  EXPECT_EQ(r.buffer, after);
}

TEST(WsReader, OverCapLengthsEndAtOnce) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string huge("\x81\x7F", 2);  // 64-bit length with the top bit set
  huge += std::string("\x80\x00\x00\x00\x00\x00\x00\x05", 8);
  std::string over("\x81\x7F", 2);  // cap + 1, announced with no payload yet
  over += std::string("\x00\x00\x00\x00\x01\x00\x00\x01", 8);
  std::string max64("\x81\x7F", 2);
  max64 += std::string(8, '\xFF');
  const Case cases[] = {{"top bit", huge}, {"cap + 1", over}, {"all ones", max64}};
  for (const auto& c : cases) {
    WsReader r;
    // Over-cap lengths are refused from the header alone, before any payload arrives.
    EXPECT_EQ(feed(r, c.bytes).outcome, WsTake::too_large) << c.name;
  }
  // Exactly the cap is waited for, not refused.
  std::string at_cap("\x81\x7F", 2);
  at_cap += std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8);
  WsReader r;
  EXPECT_EQ(feed(r, at_cap).outcome, WsTake::more);
}

TEST(WsReader, ControlFrameRulesAreProtocolErrors) {
  std::string huge_ping("\x89\x7F", 2);  // a 1 MiB ping announced, none of it sent yet
  huge_ping += std::string("\x00\x00\x00\x00\x00\x10\x00\x00", 8);
  struct Case {
    const char* name;
    std::string bytes;
    WsTake outcome;
  };
  const Case cases[] = {
      {"ping of 125 bytes", server_frame(kWsPing, std::string(125, 'p')), WsTake::more},
      {"ping of 126 bytes", server_frame(kWsPing, std::string(126, 'p')), WsTake::protocol_error},
      {"ping of 1 MiB, refused on its header", huge_ping, WsTake::protocol_error},
      {"pong of 126 bytes", server_frame(kWsPong, std::string(126, 'p')), WsTake::protocol_error},
      {"close of 126 bytes", server_frame(kWsClose, std::string(126, 'c')), WsTake::protocol_error},
      {"reserved control opcode of 126 bytes", server_frame(0xB, std::string(126, 'r')),
       WsTake::protocol_error},
      {"fragmented ping", server_frame(kWsPing, "a", false), WsTake::protocol_error},
      {"fragmented close", server_frame(kWsClose, "", false), WsTake::protocol_error},
      // "before" was a whole message, so none is being assembled.
      {"continuation with no message started", server_frame(kWsContinuation, "x", false),
       WsTake::protocol_error},
      {"final continuation with no message started", server_frame(kWsContinuation, "{}"),
       WsTake::protocol_error},
  };
  for (const Case& c : cases) {
    WsReader r;
    const Taken t = feed(r, server_frame(kWsText, "before") + c.bytes);
    EXPECT_EQ(t.outcome, c.outcome) << c.name;
    // What came before is delivered; the bad frame answers no ping.
    EXPECT_EQ(t.texts, (std::vector<std::string>{"before"})) << c.name;
    // Only the valid 125-byte ping leaves a pending pong; a refused frame sets none.
    EXPECT_EQ(r.pending_pong.has_value(), c.outcome == WsTake::more) << c.name;
  }
}

TEST(WsReader, AssembledMessageIsCapped) {
  WsReader r;
  r.max_payload = 10;
  EXPECT_EQ(feed(r, server_frame(kWsText, "123456", false)).outcome, WsTake::more);
  // The cap applies to the assembled message: 6 + 5 = 11 bytes exceeds max_payload 10, though each
  // fragment fits on its own.
  EXPECT_EQ(feed(r, server_frame(kWsContinuation, "12345", false)).outcome, WsTake::too_large);
}

}  // namespace
}  // namespace omra
