#pragma once
// What the window shell offers each frame, and what a frame asks of it in return.

#include <functional>
#include <string>

namespace omra {

// The longest the window waits for a repaint, so state changed by other threads shows.
inline constexpr double kRepaintEverySeconds = 0.7;

struct FrameContext {
  // Seconds until the shell should draw the next frame even without input.
  double repaint_after = kRepaintEverySeconds;
  // Opens an address in the system's browser; false when the browser could not be started.
  // When it starts but exits with a failure, `failed` is called with its exit status, on
  // another thread.
  std::function<bool(const std::string& url, const std::function<void(int status)>& failed)>
      open_url;

  void request_repaint_after(double seconds) {
    if (seconds < repaint_after) repaint_after = seconds;
  }
};

}  // namespace omra
