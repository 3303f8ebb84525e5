/*
 * Tests proxy_from_environment: the first set variable decides, HTTPS_PROXY ahead of ALL_PROXY and
 * ALL_PROXY ahead of all_proxy. An empty value means a direct connection, and a value with invalid
 * UTF-8 is passed over.
 */
#include "data/proxy_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace omra {
namespace {

class ProxyEnv : public ::testing::Test {
 protected:
  // Cleared before and after each test, so neither the inherited environment nor one test's
  // settings reach another.
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* n : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(n);
  }
};

TEST_F(ProxyEnv, FirstSetVariableDecides) {
  EXPECT_EQ(proxy_from_environment(), "");
  setenv("all_proxy", "http://127.0.0.1:3", 1);
  EXPECT_EQ(proxy_from_environment(), "http://127.0.0.1:3");
  setenv("ALL_PROXY", "http://127.0.0.1:2", 1);
  EXPECT_EQ(proxy_from_environment(), "http://127.0.0.1:2");
  // An empty value that comes first means a direct connection.
  setenv("HTTPS_PROXY", "", 1);
  EXPECT_EQ(proxy_from_environment(), "");
}

TEST_F(ProxyEnv, InvalidUtf8CountsAsUnset) {
  setenv("HTTPS_PROXY", "http://\xff", 1);
  setenv("https_proxy", "http://127.0.0.1:9", 1);
  EXPECT_EQ(proxy_from_environment(), "http://127.0.0.1:9");
}

}  // namespace
}  // namespace omra
