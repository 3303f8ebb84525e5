/*
 * Builds, once per process, a throwaway certificate authority and two server certificates by
 * running the openssl command line, then gives tests the authority's PEM text and the paths of the
 * keys and certificates. run() spawns one command with its output discarded and waits for its exit
 * status. issue() makes a key and signing request and then signs it with the authority's key, so
 * the authority must be made before either server certificate. The result is built on the first
 * call and kept until the program exits.
 */
#include "tests/support/test_authority.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/process.h"
#include "tests/support/temp_dir.h"

namespace omra::test {
namespace {

// Runs a command to its end; true on exit status 0.
bool run(const std::vector<std::string>& argv) {
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull < 0) return false;
  const std::optional<pid_t> pid =
      spawn_process(argv, {.stdout_fd = devnull, .stderr_fd = devnull});
  ::close(devnull);
  if (!pid) return false;
  int status = 0;
  // Retried on EINTR: a failed wait leaves status at 0, which WIFEXITED/WEXITSTATUS would read as
  // a clean exit and so a false success.
  while (::waitpid(*pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A P-256 key and certificate signed by the authority in `dir`, with the extensions of `ext`.
bool issue(const TempDir& dir, const std::string& name, const std::string& ext) {
  const std::string openssl = "/usr/bin/openssl";
  const std::string d = dir.path().string();
  // The extensions go into a file beside the keys because the signing step reads them through
  // -extfile.
  dir.write(name + ".cnf", ext);
  // Two steps, the second only if the first succeeds: req makes the key and a request for CN=name,
  // then x509 signs it with ca.key, and -CAcreateserial makes the serial file on first use.
  return run({openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", d + "/" + name + ".key", "-out", d + "/" + name + ".csr", "-subj",
              "/CN=" + name}) &&
         run({openssl, "x509", "-req", "-in", d + "/" + name + ".csr", "-CA", d + "/ca.pem",
              "-CAkey", d + "/ca.key", "-CAcreateserial", "-out", d + "/" + name + ".pem", "-days",
              "2", "-extfile", d + "/" + name + ".cnf"});
}

}  // namespace

const TestAuthority& test_authority() {
  // The static is initialised once; if the lambda throws, the next call tries again, as the
  // language requires for a static whose initialiser throws.
  static const TestAuthority* authority = [] {
    // Static so the files outlive this lambda; its destructor removes them at exit.
    static TempDir dir;  // lives as long as the program
    const std::string d = dir.path().string();
    const bool ok = run({"/usr/bin/openssl",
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
                    issue(dir, "localhost",
                          "basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n"
                          "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n") &&
                    issue(dir, "other.example",
                          "basicConstraints=CA:FALSE\nsubjectAltName=DNS:other.example\n");
    if (!ok) throw std::runtime_error("openssl could not make the test certificates");
    // ca_pem holds the certificate's text, the other fields hold paths. The object is never
    // deleted, so the returned reference stays valid for the whole run.
    return new TestAuthority{dir.read("ca.pem"), d + "/localhost.pem", d + "/localhost.key",
                             d + "/other.example.pem", d + "/other.example.key"};
  }();
  return *authority;
}

}  // namespace omra::test
