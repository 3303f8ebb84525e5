// CPU time of one headless frame of the main window at 200 accounts, a full log of 600 lines
// and a large player document on the selected account. Goal: under 2 ms.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <memory>
#include <string>

#include "app/account.h"
#include "app/log.h"
#include "app/settings_defaults.h"
#include "ui_main/app_main.h"
#include "ui_main/main_window.h"

namespace {

using namespace omra;

// A player with 10 cities of 60 buildings and every troop type, 300 generals, a 2000-item bag.
Json large_player() {
  Json cities = Json::array();
  for (int c = 0; c < 10; ++c) {
    Json buildings = Json::array();
    for (int b = 0; b < 60; ++b)
      buildings.push_back({{"named", b}, {"level", 10}, {"position", b}});
    Json soldiers = Json::array();
    for (int id : {1000, 1001, 1002, 1003, 1010, 1020, 1030, 1040, 1050, 1063})
      soldiers.push_back({{"soldierId", id}, {"count", 12345 + c}});
    cities.push_back({{"cityId", c},
                      {"name", "Thành " + std::to_string(c)},
                      {"isMain", c == 3},
                      {"morale", 80},
                      {"buildings", buildings},
                      {"soldiers", soldiers}});
  }
  Json generals = Json::array();
  for (int g = 0; g < 300; ++g)
    generals.push_back({{"gi", g}, {"name", "Tướng " + std::to_string(g)}});
  Json bag = Json::array();
  for (int i = 0; i < 2000; ++i) bag.push_back({{"goodsId", i}, {"num", i}});
  return {{"name", "Lý Long"},
          {"level", 41},
          {"power", 123456789},
          {"money", 987654},
          {"officialTitle", "Thái sư"},
          {"guild", {{"name", "Phong Thần"}}},
          {"resources",
           {{"gold", 1},
            {"silver", 2},
            {"food", 3},
            {"wood", 4},
            {"stone", 5},
            {"iron", 6},
            {"population", 7}}},
          {"cities", cities},
          {"generals", generals},
          {"bag", bag},
          {"hoatLuc", {{"so", 120}}},
          {"reputation", 4567}};
}

struct BenchWindow {
  BenchWindow() {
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
    for (int i = 0; i < 200; ++i) {
      app.accounts.push_back(make_account("người_chơi_" + std::to_string(i), "x",
                                          i % 2 ? "s1" : "s2", normalize_cfg(Json::object())));
    }
    app.selected = 5;
    app.accounts[5]->player.set(std::make_shared<const Json>(large_player()));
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
  BenchWindow w;
  w.app.log_show_all = state.range(0) != 0;
  for (int i = 0; i < 5; ++i) w.frame();  // layouts and column widths settle
  for (auto _ : state) w.frame();
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
