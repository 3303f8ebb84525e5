#include "tests/support/test_authority.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "data/process.h"

namespace omra::test {
namespace {

namespace fs = std::filesystem;

class PrivateDir {
 public:
  PrivateDir() {
    std::string tmpl = (fs::temp_directory_path() / "omra-ca-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~PrivateDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a command to its end; true on exit status 0.
bool run(const std::vector<std::string>& argv) {
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull < 0) return false;
  const std::optional<pid_t> pid =
      spawn_process(argv, {.stdout_fd = devnull, .stderr_fd = devnull});
  ::close(devnull);
  if (!pid) return false;
  int status = 0;
  while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A P-256 key and certificate signed by the authority in `d`, with the extensions of `ext`.
bool issue(const std::string& d, const std::string& name, const std::string& ext) {
  const std::string openssl = "/usr/bin/openssl";
  write_file(d + "/" + name + ".cnf", ext);
  return run({openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", d + "/" + name + ".key", "-out", d + "/" + name + ".csr", "-subj",
              "/CN=" + name}) &&
         run({openssl, "x509", "-req", "-in", d + "/" + name + ".csr", "-CA", d + "/ca.pem",
              "-CAkey", d + "/ca.key", "-CAcreateserial", "-out", d + "/" + name + ".pem", "-days",
              "2", "-extfile", d + "/" + name + ".cnf"});
}

}  // namespace

const TestAuthority& test_authority() {
  static const TestAuthority* authority = [] {
    static PrivateDir dir;  // lives as long as the program
    const std::string d = dir.path();
    const bool ok =
        run({"/usr/bin/openssl",
             "req",
             "-x509",
             "-newkey",
             "ec",
             "-pkeyopt",
             "ec_paramgen_curve:prime256v1",
             "-nodes",
             "-keyout",
             d + "/ca.key",
             "-out",
             d + "/ca.pem",
             "-days",
             "2",
             "-subj",
             "/CN=omra test authority",
             "-addext",
             "basicConstraints=critical,CA:TRUE",
             "-addext",
             "keyUsage=critical,keyCertSign,cRLSign"}) &&
        issue(d, "localhost",
              "basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n"
              "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n") &&
        issue(d, "other.example", "basicConstraints=CA:FALSE\nsubjectAltName=DNS:other.example\n");
    if (!ok) throw std::runtime_error("openssl could not make the test certificates");
    return new TestAuthority{read_file(d + "/ca.pem"), d + "/localhost.pem", d + "/localhost.key",
                             d + "/other.example.pem", d + "/other.example.key"};
  }();
  return *authority;
}

}  // namespace omra::test
