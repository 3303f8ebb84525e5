// CPU time of one headless frame of the main window with a full log of 600 lines and a large
// player document on the selected account, the log showing every line or the selected
// account's. Goals: under 2 ms at 200 accounts; at most 1 ms at 10,000 accounts with the log
// filtered, as the account list reads and draws only the rows in view.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <memory>
#include <string>

#include "records/account.h"
#include "records/log.h"
#include "records/settings_defaults.h"
#include "tests/support/account_player.h"
#include "tests/ui_main/large_player.h"
#include "ui_main/app_main.h"
#include "ui_main/main_window.h"

namespace {

using namespace omra;

struct BenchWindow {
  explicit BenchWindow(int accounts) {
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 800);
    io.DeltaTime = 1.0f / 60.0f;
    prepare_toolkit(ctx);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    app.log = make_log_sink(-1);
    const Json cfg = normalize_cfg(Json::object());
    for (int i = 0; i < accounts; ++i) {
      app.accounts.push_back(
          make_account("người_chơi_" + std::to_string(i), "x", i % 2 ? "s1" : "s2", cfg));
    }
    app.selected = 5;
    test::put_player(*app.accounts[5], std::make_shared<const Json>(test::large_player()));
    for (int i = 0; i < 600; ++i) {
      std::optional<std::string> tag;
      if (i % 3 != 0) tag = account_tag(*app.accounts[static_cast<std::size_t>(i % 7)]);
      log_line(app.log, tag,
               "  ✔ Thu thập quà online — đã nhận 1.234 vàng, 567 bạc và 89 lương cho thành chính "
               "số " +
                   std::to_string(i));
    }
  }
  ~BenchWindow() { ImGui::DestroyContext(ctx); }

  void frame() {
    ImGui::NewFrame();
    FrameContext fc;
    update(app, fc);
    ImGui::Render();
  }

  ImGuiContext* ctx = nullptr;
  AppState app;
};

void BM_Frame(benchmark::State& state) {
  BenchWindow w(static_cast<int>(state.range(1)));
  w.app.log_show_all = state.range(0) != 0;
  for (int i = 0; i < 5; ++i) w.frame();  // layouts and column widths settle
  for (auto _ : state) w.frame();
}
// Arguments: whether the log shows every line, number of accounts.
BENCHMARK(BM_Frame)
    ->ArgNames({"all_lines", "accounts"})
    ->ArgsProduct({{1, 0}, {200, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
