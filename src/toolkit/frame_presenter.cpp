/*
 * Turns each frame's draw data into a byte record and compares it with the record of the frame
 * last rendered. present renders only when the two differ or no record is kept, then keeps the new
 * one. The two buffers are swapped rather than copied, so each keeps its allocation from frame to
 * frame.
 */
#include "toolkit/frame_presenter.h"

#include <imgui.h>

#include <cstring>
#include <utility>

namespace omra {
namespace {

void put_bytes(std::vector<unsigned char>& out, const void* p, std::size_t n) {
  const std::size_t at = out.size();
  out.resize(at + n);
  // An empty ImVector may hold a null Data pointer, and memcpy must not be given null even for
  // zero bytes.
  if (n != 0) std::memcpy(out.data() + at, p, n);
}

template <class T>
void put(std::vector<unsigned char>& out, const T& v) {
  put_bytes(out, &v, sizeof(T));
}

template <class T>
void put_all(std::vector<unsigned char>& out, const ImVector<T>& v) {
  // The count goes first, so that two lists whose bytes join to the same sequence but split
  // differently, such as 3 vertices and 6 indices against 4 and 2, still compare unequal.
  put(out, v.Size);
  put_bytes(out, v.Data, static_cast<std::size_t>(v.Size) * sizeof(T));
}

// Everything of the data that decides the picture, as bytes. Vertices are plain floats and a
// colour word; commands are written field by field, leaving out their padding.
void record(const ImDrawData& data, std::vector<unsigned char>& out) {
  out.clear();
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
      put(out, cmd.UserCallback);
      put(out, cmd.UserCallbackData);
    }
  }
}

}  // namespace

FramePresenter::FramePresenter(std::function<void(ImDrawData&)> render)
    : render_(std::move(render)) {}

bool FramePresenter::present(ImDrawData& data) {
  record(data, current_);
  // An empty last_ (first frame, or after invalidate) forces a render, as no record is ever empty.
  if (!last_.empty() && current_ == last_) return false;
  render_(data);
  // last_ now holds this frame; the old bytes in current_ are cleared by the next record.
  std::swap(last_, current_);
  return true;
}

}  // namespace omra
