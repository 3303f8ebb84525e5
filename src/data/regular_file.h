#pragma once
// Files the program reads at start-up and replaces on save: only regular files are read, opened
// without blocking and up to a size cap, so a FIFO, a device or a huge file cannot stall or
// exhaust the program; a symbolic link is followed, and replaced through its target.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace omra {

enum class FileReadOutcome { ok, missing, not_regular, too_large, failed };

struct FileRead {
  FileReadOutcome outcome = FileReadOutcome::failed;
  std::string text;    // the whole file, when ok
  std::string reason;  // why it was not read (not for ok and missing)
};

// Reads `path` whole when it is (or links to) a regular file of at most max_bytes.
FileRead read_regular_file(const std::filesystem::path& path, std::size_t max_bytes);

// Why an existing entry of this kind is no regular file ("một FIFO", "một thư mục", ...);
// nothing for a regular file. Takes st_mode.
std::optional<std::string> not_regular_kind(unsigned mode);

// The file that `path` names: its final target when it is a symbolic link, else `path`.
std::filesystem::path link_target(const std::filesystem::path& path);

}  // namespace omra
