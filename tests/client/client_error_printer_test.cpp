// A failing assertion on a ClientError names its kind and shows its message, code and status.

#include "tests/support/client_error_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace omra {
namespace {

TEST(ClientErrorPrinter, KindMessageCodeAndStatus) {
  EXPECT_EQ(::testing::PrintToString(ClientError{ErrorKind::network, "Lỗi mạng: hết giờ"}),
            "ClientError{network, \"Lỗi mạng: hết giờ\"}");
  EXPECT_EQ(::testing::PrintToString(
                ClientError{ErrorKind::http_status, "Bị khoá", std::string("LOCKED"), 403}),
            "ClientError{http_status, \"Bị khoá\", code \"LOCKED\", status 403}");
  EXPECT_EQ(::testing::PrintToString(ErrorKind::local_failure), "local_failure");
}

}  // namespace
}  // namespace omra
