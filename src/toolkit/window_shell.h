#pragma once
// The native window: GLFW with an OpenGL 3 context, the toolkit's GLFW and OpenGL 3
// backends, and the event loop on the calling (main) thread.

#include <functional>
#include <span>
#include <string>

#include "toolkit/frame_context.h"

struct ImGuiContext;

namespace omra {

struct WindowOptions {
  std::string title;
  std::string app_name;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  // Straight-alpha RGBA, icon_size * icon_size * 4 bytes; empty for none.
  std::span<const unsigned char> icon;
  int icon_size = 0;
};

// Called once per frame between the toolkit's NewFrame and Render.
using FrameFn = std::function<void(FrameContext&)>;
// Called once, when the window and the toolkit's context exist, before the first frame.
using CreatorFn = std::function<FrameFn(ImGuiContext*)>;

// Runs until the window is closed: 0 then; 1 when the window or its context cannot be made
// (the reason is printed on standard error). Nothing of the window is saved.
int run_window_shell(const WindowOptions& options, const CreatorFn& creator);

// How long the loop waits before the next frame: the frame's request, at least 0 (a negative
// wait is never passed on) and at most the repaint period.
double clamp_wait(double requested);

}  // namespace omra
