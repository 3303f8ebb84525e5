#pragma once
// The portrait cache: one state per key (in flight, decoded, ready or failed) under one lock,
// shared by the window thread and the download threads. At most kMaxDownloads keys download at
// once; the other keys in flight wait their turn. A key goes in flight -> decoded -> ready, or
// in flight -> failed, once per run; nothing is evicted or retried.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/guarded.h"
#include "images/image_decode.h"
#include "images/image_fetch.h"
#include "images/image_key.h"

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

// Where one key stands.
enum class ImageState {
  // Downloading, or waiting for a download slot.
  pending,
  // Downloaded and decoded; uploaded by the next lookup.
  decoded,
  // A texture of the toolkit.
  ready,
  // Both candidates failed; not tried again in this run.
  failed,
};

class ImageCache {
 public:
  // Turns pixels into a toolkit texture named `name`; called on the window thread only.
  using Uploader = std::function<void*(const DecodedImage& image, const std::string& name)>;

  ImageCache(ImageSource source, Uploader upload);

  const ImageSource source;
  const Uploader upload;

  // What a lookup of one key has to do, decided in one step under the lock.
  struct Visit {
    enum class Do {
      // Nothing to draw: in flight or failed.
      wait,
      // The key was new and is in flight now: its download is the caller's to start.
      start,
      // Upload `picture`, then store_texture; the key counts as ready from here on.
      upload,
      // Draw `texture`.
      draw,
    } what = Do::wait;
    DecodedImage picture;
    ReadyTexture texture;
  };
  Visit visit(ImageKey key);
  void store_texture(ImageKey key, ReadyTexture texture);
  // A download's end: the key leaves flight as decoded, or as failed without a picture.
  void finish_download(ImageKey key, std::optional<DecodedImage> picture);

  // A slot for the key's download, or false when every slot is taken and the key waits.
  bool take_download_slot(ImageKey key);
  // For a slot whose download ended: the next waiting key, or nothing and the slot is free.
  std::optional<ImageKey> next_download();

  // Nothing for a key never looked up.
  std::optional<ImageState> state(ImageKey key) const;
  // Keys in flight, and the slots their downloads hold.
  std::size_t pending() const;
  std::size_t running_downloads() const;

 private:
  struct Entry {
    ImageState state = ImageState::pending;
    DecodedImage picture;
    ReadyTexture texture;
  };
  Guarded<std::map<ImageKey, Entry>> entries_;
  Guarded<DownloadQueue> downloads_;
};

// The process-wide cache: portraits under the game's web origin, the proxy of the environment,
// textures uploaded through OpenGL. Made on first use, never destroyed.
const std::shared_ptr<ImageCache>& image_cache();

// The source the process-wide cache uses, from the endpoints.
ImageSource game_image_source();

// The per-frame lookup of one portrait (window thread only): the texture when it is ready, after
// uploading it when it has just been decoded; otherwise nothing, and a download is queued when
// the key was never looked up before.
std::optional<ReadyTexture> image_lookup(const std::shared_ptr<ImageCache>& cache, ImageKey key);

// One key's download: the WebP candidate, then the PNG one; the key then leaves flight in one
// step, decoded or failed.
void image_fetch_job(const std::shared_ptr<ImageCache>& cache, ImageKey key);

}  // namespace omra
