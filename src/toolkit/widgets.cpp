/*
 * Implements the drawing helpers as direct calls into the toolkit, each pushing a font or colour
 * and popping it in reverse order before it returns. fitted_text is the core that cell_text,
 * selectable_cell, value_box, figure_box and combo_box all go through: it measures the text, cuts
 * it at a cluster boundary, adds an ellipsis and reports whether it cut, so the caller can attach
 * the hover tooltip. begin_frame and end_frame share a stack of open frames. Each frame splits the
 * draw list into two channels and paints its background into the lower one once the content's size
 * is known, so the calls must pair and nest.
 */
#include "toolkit/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/unicode_text.h"
#include "toolkit/fonts.h"

namespace omra::ui {
namespace {

// One begin_frame waiting for its end_frame: its style, the cursor's screen position at the start
// (the frame's top-left corner) and its splitter, held by pointer so the splitter itself is not
// moved when the stack grows.
struct OpenFrame {
  FrameStyle style;
  ImVec2 start;
  std::unique_ptr<ImDrawListSplitter> splitter;
};

// Only the window thread draws; the stack is empty between frames.
std::vector<OpenFrame>& open_frames() {
  // Allocated once and never freed, so the stack stays usable during static destruction.
  static std::vector<OpenFrame>* const frames = new std::vector<OpenFrame>();
  return *frames;
}

// Wrapped within the window: a text wider than it would run off its edge.
void tooltip(std::string_view s) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The widest a tooltip's text may be: the display width minus the safe-area padding and the
  // window padding on both sides. For example, 800 - 2*3 - 2*8 gives 778.
  const float widest =
      ImGui::GetIO().DisplaySize.x - 2 * style.DisplaySafeAreaPadding.x - 2 * style.WindowPadding.x;
  ImGui::BeginTooltip();
  // The wrap position counts from the window's left edge, so it is offset from the cursor; at
  // least 1, so a tiny display still gives a positive wrap position.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(widest, 1.0f));
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

}  // namespace

ImFont* font_or_current(ImFont* font) {
  return font != nullptr ? font : ImGui::GetFont();
}

void text(std::string_view s, colour::Rgba colour, ImFont* font) {
  // The font is pushed only when one is given, so a null font draws in the current one.
  if (font != nullptr) ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
  ImGui::PopStyleColor();
  if (font != nullptr) ImGui::PopFont();
}

// Decodes `s` as UTF-8 and keeps the lowest bottom edge (Y1) of its visible glyphs; glyphs the
// font lacks are looked up with fallback, so the fallback glyph counts too.
void room_below_last_line(std::string_view s, ImFont* font) {
  ImFont* f = font_or_current(font);
  float lowest = 0;
  const char* p = s.data();
  const char* end = s.data() + s.size();
  while (p < end) {
    unsigned c = 0;
    const int n = ImTextCharFromUtf8(&c, p, end);
    // A zero or negative count ends the scan, so `p` always moves forward.
    if (n <= 0) break;
    p += n;
    const ImFontGlyph* g = f->FindGlyph(static_cast<ImWchar>(c));
    if (g != nullptr && g->Visible) lowest = std::max(lowest, g->Y1);
  }
  // Only what hangs below the font size is added: a lowest Y1 of 22 in an 18-point font gives 4
  // points, and nothing hangs below gives 0.
  ImGui::Dummy(ImVec2(0.0f, std::max(lowest - f->FontSize, 0.0f)));
}

void form_label(std::string_view label, float column) {
  // Lines the label's baseline up with framed fields on the same row; SameLine(column) then puts
  // the field at x = column on that line.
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
  // A wrap position of 0 wraps at the right edge of the content region.
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(s.data(), s.data() + s.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  if (font != nullptr) ImGui::PopFont();
}

bool filled_button(const char* label, colour::Rgba fill) {
  const ImVec4 base = ImGui::ColorConvertU32ToFloat4(fill);
  // Hover and pressed colours scale each RGB channel by 1.15 and 1.3, capped at 1, keeping alpha.
  // A channel of 0.8 becomes 0.92 and 1.0 (1.04 capped), and a black fill stays black.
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

// Paints straight into the window's draw list, so it adds no item and moves no cursor: the caller
// reserves the space. Glyph metrics are stored at f->FontSize and are scaled to the current size
// fs.
bool fitted_text(std::string_view s, ImVec2 pos, float right, colour::Rgba colour) {
  ImFont* f = ImGui::GetFont();
  const float fs = ImGui::GetFontSize();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  // A first glyph that reaches left of its place (Y, W) moves in by whole pixels, as the text
  // is painted on whole pixels.
  unsigned first = 0;
  if (begin != end && ImTextCharFromUtf8(&first, begin, end) > 0) {
    const ImFontGlyph* g = f->FindGlyphNoFallback(static_cast<ImWchar>(first));
    // X0 is scaled to fs and then rounded up. For example, X0 = -1.2 at size 13 drawn at 26
    // becomes -2.4, so pos moves right by 3.
    if (g != nullptr && g->X0 < 0) pos.x += std::ceil(-g->X0 * fs / f->FontSize);
  }
  // The width is measured with no wrap, and a text that ends exactly at `right` still counts as
  // fitting.
  if (pos.x + f->CalcTextSizeA(fs, FLT_MAX, 0.0f, begin, end).x <= right) {
    dl->AddText(f, fs, pos, colour, begin, end);
    return false;
  }
  // Only the width is limited: glyphs that reach above or below the line (stacked marks,
  // descenders) stay whole. A font without "…" (the toolkit's own) ends with three dots.
  const ImFontGlyph* mark = f->FindGlyphNoFallback(f->EllipsisChar);
  constexpr const char* kDots = "...";
  // The mark's width is its advance scaled to fs; without the mark, it is the width of the three
  // dots.
  const float mark_width = mark != nullptr ? mark->AdvanceX * fs / f->FontSize
                                           : f->CalcTextSizeA(fs, FLT_MAX, 0.0f, kDots).x;
  const char* cut = begin;
  // CalcTextSizeA stops where the room left after the mark runs out and writes that point to
  // `cut`. The room is held at 0 or above, so `cut` may stay at `begin` and only the mark is
  // painted.
  f->CalcTextSizeA(fs, std::max(right - mark_width - pos.x, 0.0f), 0.0f, begin, end, &cut);
  // Never between a letter and its marks, nor inside a joined emoji or a flag.
  cut = begin + cluster_boundary_before(s, static_cast<std::size_t>(cut - begin));
  while (cut > begin && cut[-1] == ' ') --cut;
  // The trailing spaces were dropped, so the mark sits right after the last visible character, at
  // the width of the part that was kept.
  const float width = f->CalcTextSizeA(fs, FLT_MAX, 0.0f, begin, cut).x;
  dl->AddText(f, fs, pos, colour, begin, cut);
  if (mark != nullptr) {
    // Draws the single ellipsis glyph at pos plus the kept width.
    f->RenderChar(dl, fs, ImVec2(pos.x + width, pos.y), colour, f->EllipsisChar);
  } else {
    dl->AddText(f, fs, ImVec2(pos.x + width, pos.y), colour, kDots);
  }
  return true;
}

void text_on_hover(std::string_view s) {
  // Reads the hover state of the last item submitted, so it must follow the item it describes.
  if (ImGui::IsItemHovered()) tooltip(s);
}

void cell_text(std::string_view s, colour::Rgba colour, ImVec2 size, bool centred, ImFont* font) {
  ImFont* f = font_or_current(font);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // Reserves the whole cell first, so the cell, not the text, is the item that is hovered and laid
  // out.
  ImGui::Dummy(size);
  // Measured at the font's own size before the font is pushed; centring uses this width.
  const ImVec2 ts = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0.0f, s.data(), s.data() + s.size());
  // The text is centred only when it is narrower than the cell; otherwise it starts at the left
  // edge so the cut keeps its beginning. For example, a cell 100 wide with text 60 wide gives x =
  // p.x + 20.
  const float x = centred && ts.x < size.x ? p.x + (size.x - ts.x) / 2 : p.x;
  ImGui::PushFont(f);
  const bool cut = fitted_text(s, ImVec2(x, p.y + (size.y - ts.y) / 2), p.x + size.x, colour);
  ImGui::PopFont();
  if (cut) text_on_hover(s);
}

bool selectable_cell(std::string_view s, bool selected, ImVec2 size, colour::Rgba colour,
                     ImFont* font, std::string_view hover) {
  ImGui::PushFont(font_or_current(font));
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // The toolkit would clip the label without a mark, so it paints it transparent (the label
  // still names the item) and fitted_text paints it.
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
  // The copy gives the toolkit the zero-terminated label it needs; the label is also the item's id
  // within the window's id stack.
  const bool clicked = ImGui::Selectable(std::string(s).c_str(), selected, 0, size);
  ImGui::PopStyleColor();
  const bool cut = fitted_text(s, p, p.x + size.x, colour);
  ImGui::PopFont();
  // A given hover text shows whenever the cell is hovered, even when `s` was not cut.
  if (!hover.empty()) {
    text_on_hover(hover);
  } else if (cut) {
    text_on_hover(s);
  }
  return clicked;
}

namespace {

// The box, and where its text goes: 4 points from its left edge, vertically centred.
struct Box {
  // Four points right of the box's left edge, and vertically centred by the font size.
  ImVec2 text_pos;
  // Two points inside the box's right edge; the text must end there.
  float right = 0;
};

// Reserves `size` with a Dummy and fills it behind. A 100 x 24 box with a 16-point font puts the
// text 4 points in and 4 points down, and stops it 98 points in.
Box paint_box(ImVec2 size, colour::Rgba fill, float rounding, float font_size) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  const ImVec2 q(p.x + size.x, p.y + size.y);
  ImGui::GetWindowDrawList()->AddRectFilled(p, q, fill, rounding);
  return {ImVec2(p.x + 4, p.y + (size.y - font_size) / 2), q.x - 2};
}

}  // namespace

void value_box(std::string_view s, ImVec2 size, colour::Rgba fill, float rounding, colour::Rgba ink,
               ImFont* font) {
  ImFont* f = font_or_current(font);
  const Box box = paint_box(size, fill, rounding, f->FontSize);
  ImGui::PushFont(f);
  // The tooltip is attached to the box's Dummy and is shown only when the text was cut.
  const bool cut = fitted_text(s, box.text_pos, box.right, ink);
  ImGui::PopFont();
  if (cut) text_on_hover(s);
}

void figure_box(std::string_view exact, std::span<const std::string> shorter, ImVec2 size,
                colour::Rgba fill, float rounding, colour::Rgba ink, ImFont* font) {
  ImFont* f = font_or_current(font);
  const float fs = f->FontSize;
  const Box box = paint_box(size, fill, rounding, fs);
  // The room between where the text starts and where it must end; the forms are measured at the
  // font's own size.
  const float room = box.right - box.text_pos.x;
  auto fits = [&](std::string_view s) {
    return f->CalcTextSizeA(fs, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x <= room;
  };
  std::string_view shown = exact;
  // The forms are tried in order and the first that fits is kept. With three shorter forms of
  // which only the second fits, the second is shown; when none fits, the last one is painted and
  // fitted_text cuts it.
  if (!fits(exact) && !shorter.empty()) {
    shown = shorter.back();
    for (const std::string& form : shorter)
      if (fits(form)) {
        shown = form;
        break;
      }
  }
  // When not even the shortest form fits, it ends with "…": a cut figure must never read as
  // another number.
  ImGui::PushFont(f);
  fitted_text(shown, box.text_pos, box.right, ink);
  ImGui::PopFont();
  // Comparing data pointers tells whether `shown` still refers to `exact`; the exact figure is
  // shown on hover whenever something else was painted or it did not fit.
  if (shown.data() != exact.data() || !fits(exact)) text_on_hover(exact);
}

void combo_box(const char* id, std::string_view shown, float width,
               const std::function<void()>& options, const std::function<void()>& lead) {
  ImGui::SetNextItemWidth(width);
  // An empty preview with CustomPreview, so the lead and the shown text are drawn by hand inside
  // the box after the combo item.
  if (ImGui::BeginCombo(id, "", ImGuiComboFlags_CustomPreview)) {
    options();
    ImGui::EndCombo();
  }
  // Hover is read right after the combo, before the preview adds items of its own.
  const bool hovered = ImGui::IsItemHovered();
  // What the preview draws must not become the last item: callers read the box's rectangle.
  const ImGuiLastItemData box = GImGui->LastItemData;
  // When the toolkit gives no preview to draw, nothing more is drawn and the combo stays the last
  // item.
  if (!ImGui::BeginComboPreview()) return;
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImRect area = GImGui->ComboPreviewData.PreviewRect;
  float x = area.Min.x + style.FramePadding.x;
  if (lead) {
    // The lead starts 2 points in from the box's left edge at its top; the text then starts one
    // inner spacing after the last item the lead drew.
    ImGui::SetCursorScreenPos(ImVec2(area.Min.x + 2, area.Min.y));
    lead();
    x = ImGui::GetItemRectMax().x + style.ItemInnerSpacing.x;
  }
  const bool cut =
      fitted_text(shown, ImVec2(x, area.Min.y + style.FramePadding.y),
                  area.Max.x - style.FramePadding.x, ImGui::GetColorU32(ImGuiCol_Text));
  ImGui::EndComboPreview();
  GImGui->LastItemData = box;
  // Shows `shown` itself, and only when it was cut while the box was hovered.
  if (cut && hovered) tooltip(shown);
}

void begin_frame(const FrameStyle& style) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  OpenFrame f{style, ImGui::GetCursorScreenPos(), std::make_unique<ImDrawListSplitter>()};
  // Content goes to channel 1, and channel 0 stays free for the background that end_frame paints
  // once the size is known.
  f.splitter->Split(dl, 2);
  f.splitter->SetCurrentChannel(dl, 1);
  // The content group starts `margin` points in from the frame's top-left corner.
  ImGui::SetCursorScreenPos(ImVec2(f.start.x + style.margin, f.start.y + style.margin));
  ImGui::BeginGroup();
  open_frames().push_back(std::move(f));
}

// Sizes the background from the group's bottom-right corner plus the margin, widened to
// min_inner_width. For example, start x 10, margin 8, content ending at x 60 and a minimum width
// of 100 give an inner width of max(42, 100) = 100, so the frame spans x 10 to 126.
void end_frame() {
  ImGui::EndGroup();
  OpenFrame f = std::move(open_frames().back());
  open_frames().pop_back();
  const FrameStyle& st = f.style;
  const ImVec2 inner_max = ImGui::GetItemRectMax();
  const float inner_w = std::max(inner_max.x - (f.start.x + st.margin), st.min_inner_width);
  const ImVec2 max(f.start.x + st.margin + inner_w + st.margin, inner_max.y + st.margin);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The background goes into channel 0, so Merge puts it under the content already in channel 1.
  f.splitter->SetCurrentChannel(dl, 0);
  if (st.fill != 0) dl->AddRectFilled(f.start, max, st.fill, st.rounding);
  if (st.outline_width > 0) dl->AddRect(f.start, max, st.outline, st.rounding, 0, st.outline_width);
  f.splitter->Merge(dl);
  // The cursor goes back to the start, and one Dummy of the frame's size makes the whole frame a
  // single item in the layout.
  ImGui::SetCursorScreenPos(f.start);
  ImGui::Dummy(ImVec2(max.x - f.start.x, max.y - f.start.y));
}

void close_popup_on_escape() {
  ImGuiContext& g = *GImGui;
  // A text field being edited takes Esc for itself.
  if (g.OpenPopupStack.Size == 0 || g.IO.WantTextInput) return;
  // Repeat is off, so holding Esc closes one level; only the top pop-up closes, and focus goes
  // back to the window under it.
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

void space(float h) {
  ImGui::Dummy(ImVec2(0.0f, h));
}

}  // namespace omra::ui
