/*
 * Tests the texts shown when file descriptors run out, and the warning given when the hard limit
 * is too low for the number of accounts.
 */
#include "data/open_file_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace omra {
namespace {

TEST(OpenFileLimit, ShortageTextsNameWhoseLimitWasMet) {
  // The system's table is full: no figure of this process would help.
  EXPECT_EQ(descriptor_shortage_text(ENFILE),
            "Hệ thống đã dùng hết giới hạn tệp mở chung của máy — lỗi tại máy này, không phải lỗi "
            "mạng");
  // This process's own limit, with the figure in force.
  const auto limit = open_file_limit();
  ASSERT_TRUE(limit);
  // The figure shown is the process's soft limit as open_file_limit reads it now.
  EXPECT_EQ(descriptor_shortage_text(EMFILE), "Chương trình đã dùng hết giới hạn tệp mở (" +
                                                  std::to_string(limit->soft) +
                                                  " tệp) — lỗi tại máy này, không phải lỗi mạng");
  for (const int err : {EMFILE, ENFILE}) EXPECT_TRUE(is_descriptor_shortage(err)) << err;
  // Only EMFILE and ENFILE count as a shortage; 0 and other errors do not.
  for (const int err : {0, ENOMEM, ECONNREFUSED, EACCES}) EXPECT_FALSE(is_descriptor_shortage(err));
}

TEST(OpenFileLimit, WarningOnlyBelowWhatTheAccountsNeed) {
  struct Case {
    std::uint64_t hard;
    std::size_t accounts;
    const char* warning;  // nullptr: none
  };
  // The cases fix the figures: 30 accounts need 304, a hard limit of 303 leaves room for 29 and
  // one of 48 for none, and with no accounts there is no warning. The soft limit stays at 1024
  // throughout.
  const Case cases[] = {
      {304, 30, nullptr},
      {303, 30,
       "⚠ Giới hạn tệp mở của hệ thống là 303, dưới mức 304 mà 30 tài khoản có thể cần: chỉ đủ "
       "cho 29 tài khoản chạy cùng lúc."},
      {48, 30,
       "⚠ Giới hạn tệp mở của hệ thống là 48, dưới mức 304 mà 30 tài khoản có thể cần: chỉ đủ cho "
       "0 tài khoản chạy cùng lúc."},
      {64, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hard);
    const auto warning = open_file_limit_warning({1024, c.hard}, c.accounts);
    ASSERT_EQ(warning.has_value(), c.warning != nullptr);
    if (warning) {
      EXPECT_EQ(*warning, c.warning);
    }
  }
}

}  // namespace
}  // namespace omra
