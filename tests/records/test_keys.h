#pragma once
// The key source of the password protection, pointed into a test's private folder.

#include <string>

#include "records/password_protection.h"
#include "tests/support/temp_dir.h"

namespace omra::test {

// A user `who` on a machine `machine`: own secret directory, own machine id file.
inline ProtectionKeySource keys_in(const TempDir& dir, const std::string& who = "me",
                                   const std::string& machine = "machine-a") {
  dir.write("machine-id-" + machine, machine + "0123456789abcdef\n");
  return ProtectionKeySource{dir / ("config-" + who) / "auto-omra",
                             dir / ("machine-id-" + machine)};
}

}  // namespace omra::test
