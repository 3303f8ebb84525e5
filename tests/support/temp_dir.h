#pragma once
// A private folder for one test (or one test program), removed with everything in it
// afterwards, and a private file that nobody else can open.

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace omra::test {

class TempDir {
 public:
  // Throws when no folder can be made: nothing a test does could go on without it.
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "omra_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder: " +
                               std::string(std::strerror(errno)));
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << text;
  }
  std::string read(const std::string& name) const { return read_file(path_ / name); }

  static std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// A new file in the temporary folder, already unlinked, so it goes with its last descriptor;
// the caller closes it. tests/support/file_text.h reads it back.
inline int private_file() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "omra_file_XXXXXX").string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0)
    throw std::runtime_error("cannot make a temporary file: " + std::string(std::strerror(errno)));
  ::unlink(tmpl.c_str());
  return fd;
}

}  // namespace omra::test
