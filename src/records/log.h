#pragma once
// The shared log: every outcome of the program is one line, printed to standard output and kept,
// newest 600, for the log panel. LogFn is the per-account callback the engine reports through.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "data/guarded.h"

namespace omra {

inline constexpr std::size_t kLogCapacity = 600;

struct LogEntry {
  // The account tag "user@server"; none for a line about the whole program.
  std::optional<std::string> tag;
  // The line as printed and stored: "[hh:mm:ss] [tag] message".
  std::string line;
};

// The lines stored so far, and how many were ever appended.
struct LogLines {
  // Oldest first; at most kLogCapacity after every append.
  std::deque<LogEntry> entries;
  // Lines appended since the sink was made, so a reader can tell what is new.
  std::uint64_t appended = 0;
};

struct LogSink {
 public:
  // `out_fd`: where each line is printed; -1 prints nothing (tests that only read the store).
  explicit LogSink(int out_fd = STDOUT_FILENO) : out_fd_(out_fd) {}

  // Prints the line (one write) and stores it under one lock, so standard output and the store
  // hold every line in the same order.
  void add(LogEntry entry);

  // A copy of the stored entries, oldest first.
  std::vector<LogEntry> snapshot() const;
  std::uint64_t appended() const;
  // Runs f on the stored entries under the lock; f must not log.
  template <class F>
  void read(F&& f) const {
    lines_.with([&](const LogLines& l) { std::forward<F>(f)(l.entries); });
  }

 private:
  const int out_fd_;
  Guarded<LogLines> lines_;
};

std::shared_ptr<LogSink> make_log_sink(int out_fd = STDOUT_FILENO);

// Builds, prints (one write) and stores one line. Control characters in the tag and the
// message become blanks, so outside text can neither forge lines nor send terminal escapes.
void log_line(const std::shared_ptr<LogSink>& sink, std::optional<std::string> tag,
              const std::string& message);
void log_line_str(const std::shared_ptr<LogSink>& sink, std::optional<std::string> tag,
                  std::string_view message);

// The line for a time of day, tag and message, control characters replaced; tag and message
// as the window draws texts from outside (display_text: composed, without the ignorable
// characters no glyph can hold), so each line is prepared once, not in every frame.
std::string format_log_line(std::string_view hms, const std::optional<std::string>& tag,
                            std::string_view message);

// C0 (U+0000..U+001F) and C1 (U+0080..U+009F) control characters and the bidirectional
// formatting characters (U+202A..U+202E, U+2066..U+2069) replaced by a blank, one blank per
// character; a stray byte 0x80..0x9F outside a UTF-8 sequence counts as C1.
std::string replace_control_chars(std::string_view text);

// Local time of day "hh:mm:ss" from the wall clock and the local UTC offset.
std::string clock_hms();
// The same for a given time and offset, both in seconds.
std::string clock_hms_at(std::int64_t unix_seconds, std::int64_t utc_offset_seconds);

// The per-account log callback: log_line with the account's tag.
using LogFn = std::function<void(std::string_view)>;

// A callback owning a copy of `tag` and a reference to the sink.
LogFn make_log_fn(std::shared_ptr<LogSink> sink, std::string tag);

}  // namespace omra
