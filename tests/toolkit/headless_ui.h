#pragma once
// A Dear ImGui context without a window: the real font atlas is built, frames are run on the
// CPU only, and input is fed through ImGuiIO as the GLFW backend would. Items laid out in a
// frame are recorded by label, so a test can click the widget it names.
//
// ImGui's asserts abort the process; every test runs as its own CTest process.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "toolkit/fonts.h"
#include "toolkit/item_hooks.h"
#include "toolkit/theme.h"

namespace omra::test {

struct SeenItem {
  ImGuiID id = 0;
  ImRect rect;
};

class HeadlessUi {
 public:
  explicit HeadlessUi(bool real_fonts = true, ImVec2 display = ImVec2(1280, 800)) {
    IMGUI_CHECKVERSION();
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
    if (real_fonts) {
      fonts_ = build_ui_fonts(*io.Fonts);
      set_ui_fonts(fonts_);
      io.FontDefault = fonts_.body;
    } else {
      io.Fonts->AddFontDefault();
      set_ui_fonts({});
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    ui::apply_theme();

    hooks_.added = [this](ImGuiID id, const ImRect& r) { rects_[id] = r; };
    hooks_.info = [this](ImGuiID id, const char* label, ImGuiItemStatusFlags) {
      if (label == nullptr) return;
      auto it = rects_.find(id);
      if (it != rects_.end()) frame_items_[label].push_back({id, it->second});
    };
    set_item_hooks(ctx_, &hooks_);
  }

  ~HeadlessUi() {
    set_item_hooks(ctx_, nullptr);
    set_ui_fonts({});
    ImGui::DestroyContext(ctx_);
  }

  HeadlessUi(const HeadlessUi&) = delete;
  HeadlessUi& operator=(const HeadlessUi&) = delete;

  const UiFonts& fonts() const { return fonts_; }

  // One frame: NewFrame, the body, Render. Items of this frame replace those of the last.
  void frame(const std::function<void()>& body) {
    rects_.clear();
    frame_items_.clear();
    ImGui::NewFrame();
    body();
    ImGui::Render();
    items_ = frame_items_;
    last_rects_ = rects_;
  }

  // Every item of the last frame whose label (as given to the widget, "##" parts included)
  // equals `label`.
  std::vector<SeenItem> items(const std::string& label) const {
    auto it = items_.find(label);
    return it == items_.end() ? std::vector<SeenItem>{} : it->second;
  }

  // How many items with an id the last frame laid out, those clipped out of view included.
  std::size_t items_added() const { return last_rects_.size(); }

  std::optional<ImVec2> centre_of(const std::string& label, std::size_t nth = 0) const {
    auto found = items(label);
    if (nth >= found.size()) return std::nullopt;
    const ImRect r = found[nth].rect;
    return ImVec2((r.Min.x + r.Max.x) / 2, (r.Min.y + r.Max.y) / 2);
  }

  // The rectangle of an item that reports no label (a combo box): its id is hashed from the
  // label under the window's own id, as the toolkit does for an item outside any PushID.
  std::optional<ImVec2> centre_in_window(const char* window, const char* label) const {
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    if (w == nullptr) return std::nullopt;
    auto it = last_rects_.find(ImHashStr(label, 0, w->ID));
    if (it == last_rects_.end()) return std::nullopt;
    return ImVec2((it->second.Min.x + it->second.Max.x) / 2,
                  (it->second.Min.y + it->second.Max.y) / 2);
  }

  void move_mouse(ImVec2 p) { ImGui::GetIO().MousePos = p; }

  // Presses a button over the item in one frame and releases it in the next, running the
  // body in both (a click is seen on release for some widgets, on press for others).
  // Returns false when no item of that label was laid out in the last frame.
  bool click(const std::string& label, const std::function<void()>& body, int button = 0,
             std::size_t nth = 0) {
    auto at = centre_of(label, nth);
    if (!at) return false;
    click_at(*at, body, button);
    return true;
  }

  void click_at(ImVec2 at, const std::function<void()>& body, int button = 0) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame(body);  // hover first, as a real pointer would
    io.MouseDown[button] = true;
    frame(body);
    io.MouseDown[button] = false;
    frame(body);
  }

  // Types UTF-8 text into the focused field, one frame.
  void type(const std::string& utf8, const std::function<void()>& body) {
    ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
    frame(body);
  }

  // Presses and releases a key (ImGuiKey_ index through the backend's key map), two frames.
  void key(ImGuiKey key, const std::function<void()>& body) {
    ImGuiIO& io = ImGui::GetIO();
    const int native = io.KeyMap[key];
    io.KeysDown[native] = true;
    frame(body);
    io.KeysDown[native] = false;
    frame(body);
  }

  // Runs a few frames so that layouts and popups settle.
  void settle(const std::function<void()>& body, int frames = 3) {
    for (int i = 0; i < frames; ++i) frame(body);
  }

 private:
  ImGuiContext* ctx_ = nullptr;
  UiFonts fonts_;
  ItemHooks hooks_;
  std::map<ImGuiID, ImRect> rects_;
  std::map<std::string, std::vector<SeenItem>> frame_items_;
  std::map<std::string, std::vector<SeenItem>> items_;
  std::map<ImGuiID, ImRect> last_rects_;
};

// A window of the last frame whose name holds `part` (a child's name holds its own), else null.
inline ImGuiWindow* active_window_named(std::string_view part) {
  for (ImGuiWindow* w : GImGui->Windows)
    if (w->Active && std::string_view(w->Name).find(part) != std::string_view::npos) return w;
  return nullptr;
}

// The tooltip window when one shows in the last frame, else null.
inline ImGuiWindow* shown_tooltip() {
  ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
  return tip != nullptr && tip->Active ? tip : nullptr;
}

// A full-screen window for drawing one piece on its own.
inline void in_window(const char* name, const std::function<void()>& body) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  body();
  ImGui::End();
}

}  // namespace omra::test
