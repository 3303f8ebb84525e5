#include "data/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/errno_text.h"

namespace omra {

std::optional<std::string> not_regular_kind(unsigned mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISFIFO(mode)) return "một FIFO";
  if (S_ISCHR(mode)) return "một thiết bị ký tự";
  if (S_ISBLK(mode)) return "một thiết bị khối";
  if (S_ISDIR(mode)) return "một thư mục";
  if (S_ISSOCK(mode)) return "một socket";
  if (S_ISLNK(mode)) return "một liên kết tượng trưng";
  return "một loại tệp khác";
}

FileRead read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  FileRead out;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for good.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      out.outcome = FileReadOutcome::missing;
    } else if (errno == ENXIO) {
      // What opening a socket gives.
      out.outcome = FileReadOutcome::not_regular;
      out.reason = "không phải tệp thường";
    } else {
      out.reason = errno_text(errno);
    }
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.reason = errno_text(errno);
  } else if (const auto kind = not_regular_kind(st.st_mode)) {
    out.outcome = FileReadOutcome::not_regular;
    out.reason = "không phải tệp thường mà là " + *kind;
  } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    out.outcome = FileReadOutcome::too_large;
  } else {
    // Read one byte past the cap, so a file that grows while it is read is still caught.
    std::string text;
    char buf[65536];
    out.outcome = FileReadOutcome::ok;
    while (text.size() <= max_bytes) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        out.outcome = FileReadOutcome::failed;
        out.reason = errno_text(errno);
        break;
      }
      text.append(buf, static_cast<std::size_t>(n));
    }
    if (out.outcome == FileReadOutcome::ok && text.size() > max_bytes)
      out.outcome = FileReadOutcome::too_large;
    if (out.outcome == FileReadOutcome::ok) out.text = std::move(text);
  }
  if (out.outcome == FileReadOutcome::too_large) {
    out.reason = max_bytes % (1u << 20) == 0 ? "lớn hơn " + std::to_string(max_bytes >> 20) + " MiB"
                                             : "lớn hơn " + std::to_string(max_bytes) + " byte";
  }
  ::close(fd);
  return out;
}

std::filesystem::path link_target(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // As many links as the system itself follows; a dangling link gives the path it points to.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(at, ec)) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec || next.empty()) return path;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return path;
}

}  // namespace omra
