/*
 * Reads the embedded emoji picture file once into a process-wide EmojiPictures, and picks the
 * picture set nearest a requested height. The file starts with 32-bit words: the colour count,
 * text count, set count, ascent and cell height. Each set's height and width follow, then the
 * colour and text word tables. Each set's pixels come last, width × height × 4 × the colour count
 * bytes. A short file, zero sets or a non-positive cell height aborts the program.
 */
#include "toolkit/emoji_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/embedded.h"

OMRA_DECLARE_BLOB(emoji_pictures)

namespace omra {
namespace {

// The file is made by our own build with the program; a fault in it is a fault of the build.
[[noreturn]] void broken() {
  std::fprintf(stderr, "emoji_pictures: the embedded emoji pictures are damaged\n");
  std::abort();
}

}  // namespace

// Ties keep the earlier set: for size 20 with heights 16 and 24, the first set is returned. The
// loader guarantees at least one set.
const EmojiPictureSet& EmojiPictures::set_for(float size) const {
  const EmojiPictureSet* best = &sets[0];
  for (const EmojiPictureSet& s : sets)
    if (std::fabs(static_cast<float>(s.height) - size) <
        std::fabs(static_cast<float>(best->height) - size))
      best = &s;
  return *best;
}

const EmojiPictures& emoji_pictures() {
  // The object is built once and never freed, so the returned reference stays valid until exit.
  static const EmojiPictures* const pictures = [] {
    const std::span<const unsigned char> file = embedded::emoji_pictures();
    std::size_t at = 0;
    auto word = [&] {
      // Comparing the remaining bytes instead of computing at + 4 cannot overflow.
      if (file.size() - at < 4) broken();
      std::uint32_t v = 0;
      std::memcpy(&v, file.data() + at, 4);  // little-endian, as the build machine
      at += 4;
      return v;
    };
    auto words = [&](std::size_t n) {
      if ((file.size() - at) / 4 < n) broken();
      std::vector<std::uint32_t> v(n);
      for (std::uint32_t& w : v) w = word();
      return v;
    };
    auto* out = new EmojiPictures();
    const std::uint32_t colour = word(), text = word(), sets = word();
    out->ascent = static_cast<int>(word());
    out->cell_height = static_cast<int>(word());
    if (sets == 0 || out->cell_height <= 0) broken();
    out->sets.resize(sets);
    for (EmojiPictureSet& s : out->sets) {
      s.height = static_cast<int>(word());
      s.width = static_cast<int>(word());
    }
    out->colour = words(colour);
    out->text = words(text);
    for (EmojiPictureSet& s : out->sets) {
      const std::size_t n =
          static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4 * colour;
      if (file.size() - at < n) broken();
      // The pixels are a view into the embedded blob, so they must not outlive it.
      s.pixels = file.subspan(at, n);
      at += n;
    }
    return out;
  }();
  return *pictures;
}

}  // namespace omra
