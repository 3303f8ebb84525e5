/*
 * Implements the panels' drawing helpers. Most of them push a font and colour, draw, then pop in
 * reverse order. begin_frame and end_frame share a stack of open frames. begin_frame splits the
 * window's draw list into two channels and sends the content to the upper one. end_frame, once the
 * group's size is known, draws the background into the lower channel and merges the two, so the
 * fill lies behind content drawn before it.
 */
#include "ui_main/toolkit/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui_main/toolkit/fonts.h"

namespace omra::ui {
namespace {

// One unfinished frame: its style, its top-left corner, and the splitter holding its two channels
// until end_frame.
struct OpenFrame {
  FrameStyle style;
  ImVec2 start;
  std::unique_ptr<ImDrawListSplitter> splitter;
};

// Only the window thread draws; the stack is empty between frames.
std::vector<OpenFrame>& open_frames() {
  // Allocated once and never destroyed.
  static std::vector<OpenFrame>* const frames = new std::vector<OpenFrame>();
  return *frames;
}

}  // namespace

ImFont* font_or_current(ImFont* font) {
  return font != nullptr ? font : ImGui::GetFont();
}

void text(std::string_view s, colour::Rgba colour, ImFont* font) {
  // The push only happens for a given font, and the pop below is guarded by the same test.
  if (font != nullptr) ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
  ImGui::PopStyleColor();
  if (font != nullptr) ImGui::PopFont();
}

void form_label(std::string_view label, float column) {
  ImGui::AlignTextToFramePadding();
  text(label, colour::kFormLabel);
  ImGui::SameLine(column);
}

void strong_text(std::string_view s, colour::Rgba colour) {
  text(s, colour, ui_fonts().strong);
}

void wrapped_text(std::string_view s, colour::Rgba colour, ImFont* font) {
  if (font != nullptr) ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  if (font != nullptr) ImGui::PopFont();
}

bool filled_button(const char* label, colour::Rgba fill) {
  const ImVec4 base = ImGui::ColorConvertU32ToFloat4(fill);
  // Each channel is scaled and capped at 1; for example, 0.8 at 1.15 gives 0.92 for hover, and 0.9
  // at 1.3 gives 1.17, capped to 1.0, when pressed.
  auto lighter = [&](float k) {
    return ImVec4(std::min(base.x * k, 1.0f), std::min(base.y * k, 1.0f),
                  std::min(base.z * k, 1.0f), base.w);
  };
  ImGui::PushStyleColor(ImGuiCol_Button, base);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, lighter(1.15f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, lighter(1.3f));
  const bool clicked = ImGui::Button(label);
  ImGui::PopStyleColor(3);
  return clicked;
}

void cell_text(std::string_view s, colour::Rgba colour, ImVec2 size, bool centred, ImFont* font) {
  ImFont* f = font_or_current(font);
  const float fs = f->FontSize;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // The dummy reserves the whole cell as an item, so layout moves past it and the hover test below
  // refers to it.
  ImGui::Dummy(size);
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  const ImVec2 ts = f->CalcTextSizeA(fs, FLT_MAX, 0.0f, begin, end);
  // Centred vertically: for example, a 16-point-high text in a 24-point cell starts 4 points below
  // the cell's top.
  const float y = p.y + (size.y - ts.y) / 2;
  if (ts.x <= size.x) {
    const float x = centred ? p.x + (size.x - ts.x) / 2 : p.x;
    ImGui::GetWindowDrawList()->AddText(f, fs, ImVec2(x, y), colour, begin, end);
    return;
  }
  // Too long for its cell: cut with "…" at the cell's edge so it never runs into the next
  // cell, and shown whole on hover.
  ImGui::PushFont(f);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  const float right = p.x + size.x;
  // Both the clip and the ellipsis limit are set to the cell's right edge, so the cut text ends
  // with "…" inside the cell.
  ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), ImVec2(p.x, y), ImVec2(right, y + ts.y),
                            right, right, begin, end, &ts);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  // The text is passed as a "%s" argument, so any percent signs in it are shown, not read as
  // format codes.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(s).c_str());
}

void value_box(std::string_view s, ImVec2 size, colour::Rgba fill, float rounding, colour::Rgba ink,
               ImFont* font) {
  ImFont* f = font_or_current(font);
  const float fs = f->FontSize;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  dl->AddRectFilled(p, q, fill, rounding);
  const ImVec2 ts = f->CalcTextSizeA(fs, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
  // The text is clipped to the box instead of being cut with an ellipsis.
  const ImVec4 clip(p.x, p.y, q.x, q.y);
  dl->AddText(f, fs, ImVec2(p.x + 4, p.y + (size.y - ts.y) / 2), ink, s.data(), s.data() + s.size(),
              0.0f, &clip);
}

void begin_frame(const FrameStyle& style) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  OpenFrame f{style, ImGui::GetCursorScreenPos(), std::make_unique<ImDrawListSplitter>()};
  // Channel 0 stays free for the background, which end_frame fills in after the content is drawn
  // in channel 1.
  f.splitter->Split(dl, 2);
  f.splitter->SetCurrentChannel(dl, 1);
  ImGui::SetCursorScreenPos(ImVec2(f.start.x + style.margin, f.start.y + style.margin));
  // The group lets end_frame read the content's bounding rectangle as the last item.
  ImGui::BeginGroup();
  open_frames().push_back(std::move(f));
}

void end_frame() {
  ImGui::EndGroup();
  // Frames nest, so the innermost open frame is the one that ends here.
  OpenFrame f = std::move(open_frames().back());
  open_frames().pop_back();
  const FrameStyle& st = f.style;
  const ImVec2 inner_max = ImGui::GetItemRectMax();
  // For example, with start.x 100, a margin of 8 and content reaching 250, the inner width is 142
  // (unless min_inner_width is larger), and the right edge is 100 + 8 + 142 + 8 = 258.
  const float inner_w = std::max(inner_max.x - (f.start.x + st.margin), st.min_inner_width);
  const ImVec2 max(f.start.x + st.margin + inner_w + st.margin, inner_max.y + st.margin);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Drawing into channel 0 puts the fill and outline behind the content once the channels are
  // merged.
  f.splitter->SetCurrentChannel(dl, 0);
  if (st.fill != 0) dl->AddRectFilled(f.start, max, st.fill, st.rounding);
  if (st.outline_width > 0) dl->AddRect(f.start, max, st.outline, st.rounding, 0, st.outline_width);
  f.splitter->Merge(dl);
  ImGui::SetCursorScreenPos(f.start);
  // The cursor returns to the frame's corner, and a dummy the size of the whole frame makes layout
  // continue below its outer edge, margins included.
  ImGui::Dummy(ImVec2(max.x - f.start.x, max.y - f.start.y));
}

void space(float h) {
  ImGui::Dummy(ImVec2(0.0f, h));
}

}  // namespace omra::ui
