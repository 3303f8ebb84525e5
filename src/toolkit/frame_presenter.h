#pragma once
// Shows a frame only when it differs from the last one shown. An idle window is laid out at
// every repaint request (so changes made by other threads show), but a frame whose draw data
// equals the last frame on screen is neither rendered nor swapped: under a software renderer
// drawing it costs many times what laying it out does.

#include <functional>
#include <vector>

struct ImDrawData;

namespace omra {

class FramePresenter {
 public:
  // `render` draws the data into the back buffer and swaps it onto the screen.
  explicit FramePresenter(std::function<void(ImDrawData&)> render);

  // Renders `data` when it differs from the frame last shown (its display size and scale
  // included), or when the screen's copy was lost (invalidate). True when it rendered.
  bool present(ImDrawData& data);

  // The window system lost what is on screen (the window was uncovered): the next frame is
  // rendered whatever it holds.
  void invalidate() { last_.clear(); }

 private:
  std::function<void(ImDrawData&)> render_;
  // The shown frame's draw data, byte for byte; empty when nothing is on screen.
  std::vector<unsigned char> last_;
  std::vector<unsigned char> current_;
};

}  // namespace omra
