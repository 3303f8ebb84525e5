#pragma once
// The pages of the calling thread's stack below the frame that calls, given back to the system:
// a thread about to sleep for long keeps resident only the stack it is using, not the deepest
// it has been. The pages come back, zero, when the thread goes that deep again.

namespace omra {

void release_unused_stack();

}  // namespace omra
