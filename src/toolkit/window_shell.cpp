#include "toolkit/window_shell.h"

#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "toolkit/browser.h"
#include "toolkit/frame_presenter.h"

namespace omra {
namespace {

void report_glfw_error(int code, const char* description) {
  std::fprintf(stderr, "GLFW %d: %s\n", code, description != nullptr ? description : "");
}

// Frames drawn without waiting after input, so that presses, releases and popups that need
// the next frame to show do not wait for the repaint period.
constexpr int kFramesAfterInput = 3;

}  // namespace

double clamp_wait(double requested) {
  if (!(requested > 0.0)) return 0.0;  // also NaN
  return std::min(requested, kRepaintEverySeconds);
}

int run_window_shell(const WindowOptions& options, const CreatorFn& creator) {
  glfwSetErrorCallback(report_glfw_error);
  if (glfwInit() == GLFW_FALSE) {
    std::fprintf(stderr, "Không mở được cửa sổ: GLFW không khởi động được\n");
    return 1;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_name.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_name.c_str());
  GLFWwindow* window =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "Không mở được cửa sổ OpenGL 3\n");
    glfwTerminate();
    return 1;
  }
  glfwSetWindowSizeLimits(window, options.min_width, options.min_height, GLFW_DONT_CARE,
                          GLFW_DONT_CARE);
  if (options.icon_size > 0 &&
      options.icon.size() == static_cast<std::size_t>(options.icon_size) * options.icon_size * 4) {
    // GLFW copies the pixels; it only wants a mutable pointer.
    std::vector<unsigned char> pixels(options.icon.begin(), options.icon.end());
    GLFWimage image{options.icon_size, options.icon_size, pixels.data()};
    glfwSetWindowIcon(window, 1, &image);
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  const FrameFn frame_fn = creator(ctx);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 130");
  // Once the atlas is a texture, its pixels in memory (alpha and RGBA) serve nothing.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  io.Fonts->ClearTexData();

  const auto open_url = [](const std::string& url, const BrowserFailed& failed) {
    if (open_in_browser(url, failed)) return true;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(kBrowserNotStarted.size()),
                 kBrowserNotStarted.data());
    return false;
  };

  FramePresenter presenter([window](ImDrawData& data) {
    int fb_w = 0, fb_h = 0;
    glfwGetFramebufferSize(window, &fb_w, &fb_h);
    glViewport(0, 0, fb_w, fb_h);
    glClearColor(0.08f, 0.08f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    glfwSwapBuffers(window);
  });
  // What is on screen was lost (the window was uncovered or first shown): draw it again.
  glfwSetWindowUserPointer(window, &presenter);
  glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) {
    static_cast<FramePresenter*>(glfwGetWindowUserPointer(w))->invalidate();
  });

  double wait = 0.0;
  int eager_frames = kFramesAfterInput;
  while (glfwWindowShouldClose(window) == GLFW_FALSE) {
    if (eager_frames > 0) {
      --eager_frames;
      glfwPollEvents();
    } else if (wait <= 0.0) {
      glfwPollEvents();
    } else {
      const auto before = std::chrono::steady_clock::now();
      glfwWaitEventsTimeout(wait);
      const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - before;
      if (waited.count() < wait * 0.9) eager_frames = kFramesAfterInput;  // woken by an event
    }
    if (glfwWindowShouldClose(window) == GLFW_TRUE) break;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    FrameContext frame;
    frame.open_url = open_url;
    frame_fn(frame);
    ImGui::Render();
    // The draw data holds the window's size and scale as the backend read them this frame: a
    // frame that is not rendered asks the X server nothing more.
    presenter.present(*ImGui::GetDrawData());
    wait = clamp_wait(frame.repaint_after);
  }

  glfwSetWindowRefreshCallback(window, nullptr);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext(ctx);
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}

}  // namespace omra
