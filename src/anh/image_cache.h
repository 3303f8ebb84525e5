#pragma once
// The portrait cache: four maps, each behind its own mutex (ready textures, decoded pictures,
// failed keys, keys in flight), shared by the window thread and the download threads. At most
// kMaxDownloads keys download at once; the other keys in flight wait their turn. A key goes in
// flight -> decoded -> ready, or in flight -> failed, once per run; nothing is evicted or
// retried.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "anh/image_decode.h"
#include "anh/image_fetch.h"
#include "anh/image_key.h"
#include "data/guarded.h"

namespace omra {

// A list of generals shows every portrait at once: its downloads take turns on this many
// threads.
inline constexpr std::size_t kMaxDownloads = 4;

// Keys in flight that wait for a download slot, and the slots taken.
struct DownloadQueue {
  std::deque<ImageKey> waiting;
  std::size_t running = 0;
};

struct ReadyTexture {
  void* id = nullptr;  // the toolkit's texture id
  int width = 0;
  int height = 0;
};

// Where portraits come from: the web origin and the two path pieces.
struct ImageSource {
  std::string web_origin;
  std::string webp_piece;
  std::string png_piece;
  FetchOptions fetch;
  // nullopt = the proxy chosen from the environment, anew for every download.
  std::optional<std::string> proxy;
};

struct ImageCache {
  // Turns pixels into a toolkit texture named `name`; called on the window thread only.
  using Uploader = std::function<void*(const DecodedImage& image, const std::string& name)>;

  ImageCache(ImageSource source, Uploader upload);

  const ImageSource source;
  const Uploader upload;
  Guarded<std::map<ImageKey, ReadyTexture>> textures;
  Guarded<std::map<ImageKey, DecodedImage>> decoded;
  Guarded<std::set<ImageKey>> failed;
  Guarded<std::set<ImageKey>> pending;
  Guarded<DownloadQueue> downloads;
};

// The process-wide cache: portraits under the game's web origin, the proxy of the environment,
// textures uploaded through OpenGL. Made on first use, never destroyed.
const std::shared_ptr<ImageCache>& image_cache();

// The source the process-wide cache uses, from the endpoints.
ImageSource game_image_source();

// The per-frame lookup of one portrait: the texture when it is ready; otherwise nothing, and a
// download is queued when the key is neither decoded, failed nor in flight.
std::optional<ReadyTexture> image_lookup(const std::shared_ptr<ImageCache>& cache, ImageKey key);

// One key's download: the WebP candidate, then the PNG one; the key leaves the in-flight set
// last.
void image_fetch_job(const std::shared_ptr<ImageCache>& cache, ImageKey key);

}  // namespace omra
