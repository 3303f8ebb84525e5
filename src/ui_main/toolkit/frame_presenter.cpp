/*
 * Skips drawing frames that would look the same as the last one drawn. present turns the
 * framebuffer size, the display geometry and every draw list into a byte record and compares it
 * with the record of the last frame it rendered. The render callback runs only when they differ.
 * The two buffers are then swapped, so each keeps its storage from frame to frame.
 */
#include "ui_main/toolkit/frame_presenter.h"

#include <imgui.h>

#include <cstring>
#include <utility>

namespace omra {
namespace {

// Appends the object's raw bytes, so it is used only for values whose every byte is part of the
// value.
template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

// The count comes first, so two lists whose bytes run together differently still record
// differently.
template <class T>
void put_all(std::vector<unsigned char>& out, const ImVector<T>& v) {
  put(out, v.Size);
  const auto* p = reinterpret_cast<const unsigned char*>(v.Data);
  out.insert(out.end(), p, p + static_cast<std::size_t>(v.Size) * sizeof(T));
}

// Everything of the data that decides the picture, as bytes. Vertices are plain floats and a
// colour word; commands are written field by field, leaving out their padding.
void record(const ImDrawData& data, int fb_w, int fb_h, std::vector<unsigned char>& out) {
  out.clear();
  put(out, fb_w);
  put(out, fb_h);
  put(out, data.DisplayPos);
  put(out, data.DisplaySize);
  put(out, data.FramebufferScale);
  put(out, data.CmdListsCount);
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& dl = *data.CmdLists[i];
    put_all(out, dl.VtxBuffer);
    put_all(out, dl.IdxBuffer);
    put(out, dl.CmdBuffer.Size);
    for (const ImDrawCmd& cmd : dl.CmdBuffer) {
      put(out, cmd.ClipRect);
      put(out, cmd.TextureId);
      put(out, cmd.VtxOffset);
      put(out, cmd.IdxOffset);
      put(out, cmd.ElemCount);
      // The callback and its data are compared as pointer values, not by what they point to.
      put(out, cmd.UserCallback);
      put(out, cmd.UserCallbackData);
    }
  }
}

}  // namespace

FramePresenter::FramePresenter(std::function<void(ImDrawData&)> render)
    : render_(std::move(render)) {}

bool FramePresenter::present(ImDrawData& data, int framebuffer_width, int framebuffer_height) {
  record(data, framebuffer_width, framebuffer_height, current_);
  // An empty last_ means nothing has been drawn yet, so the first frame always renders.
  if (!last_.empty() && current_ == last_) return false;
  render_(data);
  // last_ now holds this frame's record; the old buffer is refilled on the next call.
  std::swap(last_, current_);
  return true;
}

}  // namespace omra
