#pragma once
// A certificate authority made with openssl when a test program first asks for it, and two
// server certificates it signed: one for "localhost" and 127.0.0.1, one for "other.example"
// only. The files live in a private directory removed at exit.

#include <string>

namespace omra::test {

struct TestAuthority {
  std::string ca_pem;  // the authority's certificate, to trust in tests
  std::string cert_path;
  std::string key_path;
  std::string other_cert_path;
  std::string other_key_path;
};

const TestAuthority& test_authority();

}  // namespace omra::test
