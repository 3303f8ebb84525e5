#include "records/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "data/saturating.h"
#include "data/unicode_text.h"
#include "data/utc_offset.h"
#include "data/utf8.h"

namespace omra {
namespace {

// One write of the whole line; a short write continues, an interrupted one is retried.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The bidirectional embeddings, overrides and isolates (U+202A..U+202E, U+2066..U+2069): a
// viewer that honours them shows the rest of the line in another order than it was written.
bool is_bidi_control(char32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

void LogSink::add(LogEntry entry) {
  lines_.with([&](LogLines& l) {
    // Printed under the lock too: two threads logging at once must not print in one order and
    // store in the other.
    if (out_fd_ >= 0) {
      entry.line += '\n';
      write_all(out_fd_, entry.line);
      entry.line.pop_back();
    }
    l.entries.push_back(std::move(entry));
    if (l.entries.size() > kLogCapacity) {
      const auto excess = static_cast<std::ptrdiff_t>(l.entries.size() - kLogCapacity);
      l.entries.erase(l.entries.begin(), l.entries.begin() + excess);
    }
    ++l.appended;
  });
}

std::vector<LogEntry> LogSink::snapshot() const {
  return lines_.with(
      [](const LogLines& l) { return std::vector<LogEntry>(l.entries.begin(), l.entries.end()); });
}

std::uint64_t LogSink::appended() const {
  return lines_.with([](const LogLines& l) { return l.appended; });
}

std::shared_ptr<LogSink> make_log_sink(int out_fd) {
  return std::make_shared<LogSink>(out_fd);
}

std::string replace_control_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20) {
      out += ' ';
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const Utf8Char ch = decode_utf8(text, i);
    if (ch.len == 0) {
      // A stray byte: an 8-bit terminal would read 0x80..0x9F as a control.
      out += (c <= 0x9F) ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    if (ch.cp <= 0x9F || is_bidi_control(ch.cp)) {
      out += ' ';  // a C1 control, or one that reorders the rest of the line
    } else {
      out.append(text.substr(i, ch.len));
    }
    i += ch.len;
  }
  return out;
}

std::string clock_hms_at(std::int64_t unix_seconds, std::int64_t utc_offset_seconds) {
  std::int64_t s = sat_add(std::max<std::int64_t>(unix_seconds, 0), utc_offset_seconds) % 86400;
  if (s < 0) s += 86400;
  const auto two = [](std::int64_t v) {
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  };
  return two(s / 3600) + ":" + two((s % 3600) / 60) + ":" + two(s % 60);
}

std::string clock_hms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  return clock_hms_at(secs, utc_offset());
}

std::string format_log_line(std::string_view hms, const std::optional<std::string>& tag,
                            std::string_view message) {
  std::string line = "[";
  line += hms;
  line += "] ";
  if (tag) {
    line += '[';
    line += replace_control_chars(display_text(*tag));
    line += "] ";
  }
  line += replace_control_chars(display_text(message));
  return line;
}

void log_line(const std::shared_ptr<LogSink>& sink, std::optional<std::string> tag,
              const std::string& message) {
  std::string line = format_log_line(clock_hms(), tag, message);
  if (sink) sink->add(LogEntry{std::move(tag), std::move(line)});
}

void log_line_str(const std::shared_ptr<LogSink>& sink, std::optional<std::string> tag,
                  std::string_view message) {
  log_line(sink, std::move(tag), std::string(message));
}

LogFn make_log_fn(std::shared_ptr<LogSink> sink, std::string tag) {
  return [sink = std::move(sink), tag = std::move(tag)](std::string_view message) {
    log_line(sink, tag, std::string(message));
  };
}

}  // namespace omra
