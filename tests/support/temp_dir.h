#pragma once
// A private directory for one test, removed with everything in it afterwards; and the key
// source of the password protection pointed into it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/records/password_protection.h"

namespace omra::test {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "omra_app_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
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

  // A user `who` on a machine `machine`: own secret directory, own machine id file.
  ProtectionKeySource keys(const std::string& who = "me",
                           const std::string& machine = "machine-a") const {
    write("machine-id-" + machine, machine + "0123456789abcdef\n");
    return ProtectionKeySource{path_ / ("config-" + who) / "auto-omra",
                               path_ / ("machine-id-" + machine)};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace omra::test
