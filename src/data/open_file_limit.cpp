/*
 * Reads and raises the process's RLIMIT_NOFILE through getrlimit and setrlimit, and works out how
 * many accounts fit using a fixed per-account cost plus a fixed base. It also words failures
 * caused by running out of descriptors, telling this process's EMFILE from the system-wide ENFILE.
 * raise_open_file_limit returns the limit in force, and open_file_limit_warning can then check
 * that limit against the number of accounts.
 */
#include "data/open_file_limit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace omra {

std::optional<OpenFileLimit> open_file_limit() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return std::nullopt;
  return OpenFileLimit{static_cast<std::uint64_t>(r.rlim_cur),
                       static_cast<std::uint64_t>(r.rlim_max)};
}

std::optional<OpenFileLimit> raise_open_file_limit() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return std::nullopt;
  // setrlimit is called only when the soft limit is below the hard one.
  if (r.rlim_cur != r.rlim_max) {
    rlimit raised = r;
    raised.rlim_cur = r.rlim_max;
    // Some systems refuse an unlimited soft value; the old one then stays.
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0) return open_file_limit();
  }
  // The limit is read again so the caller sees what the kernel actually holds.
  return open_file_limit();
}

std::uint64_t descriptors_needed(std::size_t accounts) {
  // For example, 10 accounts need 8 * 10 + 64 = 144 descriptors.
  return kDescriptorsPerAccount * accounts + kDescriptorsBase;
}

std::uint64_t accounts_that_fit(std::uint64_t limit) {
  // This is the inverse of descriptors_needed, rounded down: 1024 gives (1024 - 64) / 8 = 120. A
  // limit at or below the base gives 0, which also stops unsigned wrap-around.
  return limit <= kDescriptorsBase ? 0 : (limit - kDescriptorsBase) / kDescriptorsPerAccount;
}

std::optional<std::string> open_file_limit_warning(const OpenFileLimit& limit,
                                                   std::size_t accounts) {
  const std::uint64_t need = descriptors_needed(accounts);
  // The hard limit is compared, not the soft one, because the soft limit can be raised up to the
  // hard limit.
  if (limit.hard >= need) return std::nullopt;
  return "⚠ Giới hạn tệp mở của hệ thống là " + std::to_string(limit.hard) + ", dưới mức " +
         std::to_string(need) + " mà " + std::to_string(accounts) +
         " tài khoản có thể cần: chỉ đủ cho " + std::to_string(accounts_that_fit(limit.hard)) +
         " tài khoản chạy cùng lúc.";
}

bool is_descriptor_shortage(int err) {
  return err == EMFILE || err == ENFILE;
}

std::string descriptor_shortage_text(int err) {
  if (err == ENFILE)
    return "Hệ thống đã dùng hết giới hạn tệp mở chung của máy — lỗi tại máy này, không phải lỗi "
           "mạng";
  // For EMFILE the text names the current soft limit, and it leaves the figure out when the limit
  // cannot be read.
  const auto limit = open_file_limit();
  const std::string figure = limit ? " (" + std::to_string(limit->soft) + " tệp)" : "";
  return "Chương trình đã dùng hết giới hạn tệp mở" + figure +
         " — lỗi tại máy này, không phải lỗi mạng";
}

int probe_descriptor_shortage() {
  // Opening /dev/null is a cheap probe: success means a descriptor was free, and it is closed at
  // once.
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  // Other open errors are not a shortage and give 0.
  return is_descriptor_shortage(errno) ? errno : 0;
}

}  // namespace omra
