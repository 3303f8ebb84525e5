#pragma once

namespace omra {

// Ignores SIGPIPE for the whole process (once), so a peer that closes a socket early never ends
// the program. new_client calls it; start-up may call it earlier.
void ignore_sigpipe();

}  // namespace omra
