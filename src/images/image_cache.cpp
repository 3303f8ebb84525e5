/*
 * Serves portrait textures to the window thread while download threads fetch and decode them.
 * image_lookup visits a key once under the lock to learn whether to draw, upload or start a
 * download; new keys take one of kMaxDownloads slots or wait in the queue, and each slot's thread
 * keeps pulling waiting keys until none is left. image_fetch_job ends every download with
 * finish_download, which moves the key out of pending.
 */
#include "images/image_cache.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "client/client.h"
#include "client/endpoints.h"
#include "data/detached_thread.h"
#include "data/proxy_env.h"
#include "images/image_gl.h"

namespace omra {
namespace {

// A download thread: its first key, then waiting ones until none is left.
void download_slot(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  // The slot is released only when next_download returns nothing, so the loop must run until then.
  for (std::optional<ImageKey> k = key; k; k = cache->next_download()) image_fetch_job(cache, *k);
}

// Starts a slot's thread; a thread that cannot be had fails its keys, so none stays in flight
// or is tried again every frame.
void start_slot(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  if (!start_detached([cache, key] { download_slot(cache, key); })) {
    // Same drain as download_slot, but every key is failed without a fetch; the last next_download
    // frees the slot taken in image_lookup.
    for (std::optional<ImageKey> k = key; k; k = cache->next_download())
      cache->finish_download(*k, std::nullopt);
  }
}

}  // namespace

ImageCache::ImageCache(ImageSource s, Uploader u) : source(std::move(s)), upload(std::move(u)) {}

ImageCache::Visit ImageCache::visit(ImageKey key) {
  return entries_.with([key](std::map<ImageKey, Entry>& m) {
    Visit v;
    // A new entry starts pending, so later visits of the key wait until its download finishes.
    const auto [it, added] = m.try_emplace(key);
    if (added) {
      v.what = Visit::Do::start;
      return v;
    }
    Entry& e = it->second;
    switch (e.state) {
      case ImageState::ready:
        v.what = Visit::Do::draw;
        v.texture = e.texture;
        break;
      case ImageState::decoded:
        v.what = Visit::Do::upload;
        // The picture is moved out and the entry marked ready before the upload, so its texture
        // stays empty until store_texture fills it.
        v.picture = std::move(e.picture);
        e.picture = DecodedImage{};
        e.state = ImageState::ready;
        break;
      case ImageState::pending:
      case ImageState::failed:
        break;
    }
    return v;
  });
}

void ImageCache::store_texture(ImageKey key, ReadyTexture texture) {
  entries_.with([&](std::map<ImageKey, Entry>& m) { m[key].texture = texture; });
}

void ImageCache::finish_download(ImageKey key, std::optional<DecodedImage> picture) {
  entries_.with([&](std::map<ImageKey, Entry>& m) {
    Entry& e = m[key];
    // Only a pending key changes, so a later finish for the same key leaves the first result in
    // place.
    if (e.state != ImageState::pending) return;
    if (picture) {
      e.state = ImageState::decoded;
      e.picture = std::move(*picture);
    } else {
      e.state = ImageState::failed;
    }
  });
}

bool ImageCache::take_download_slot(ImageKey key) {
  return downloads_.with([key](DownloadQueue& q) {
    // When every slot is taken the key waits; the caller then starts no thread, and a running slot
    // picks the key up later.
    if (q.running >= kMaxDownloads) {
      q.waiting.push_back(key);
      return false;
    }
    ++q.running;
    return true;
  });
}

std::optional<ImageKey> ImageCache::next_download() {
  return downloads_.with([](DownloadQueue& q) -> std::optional<ImageKey> {
    if (q.waiting.empty()) {
      // The slot count drops only here, when nothing waits; a key handed on keeps the slot taken.
      --q.running;
      return std::nullopt;
    }
    const ImageKey key = q.waiting.front();
    q.waiting.pop_front();
    return key;
  });
}

std::size_t ImageCache::running_downloads() const {
  return downloads_.with([](const DownloadQueue& q) { return q.running; });
}

std::optional<ImageState> ImageCache::state(ImageKey key) const {
  return entries_.with([key](const std::map<ImageKey, Entry>& m) -> std::optional<ImageState> {
    const auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second.state;
  });
}

std::size_t ImageCache::pending() const {
  return entries_.with([](const std::map<ImageKey, Entry>& m) {
    return static_cast<std::size_t>(std::count_if(
        m.begin(), m.end(), [](const auto& kv) { return kv.second.state == ImageState::pending; }));
  });
}

ImageSource game_image_source() {
  const Endpoints& ep = endpoints();
  return ImageSource{
      ep.web_origin, ep.path("portrait_webp"), ep.path("portrait_png"), {}, std::nullopt};
}

const std::shared_ptr<ImageCache>& image_cache() {
  // Held through a pointer that is never freed, so the cache is never destroyed while detached
  // download threads may still use it.
  static const auto* const cache = new std::shared_ptr<ImageCache>(
      std::make_shared<ImageCache>(game_image_source(), upload_gl_texture));
  return *cache;
}

std::optional<ReadyTexture> image_lookup(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  // The key is rebuilt from gioi and icon alone, so only those fields decide which map entry is
  // used.
  key = make_image_key(key.gioi, key.icon);
  ImageCache::Visit v = cache->visit(key);
  switch (v.what) {
    case ImageCache::Visit::Do::draw:
      return v.texture;
    case ImageCache::Visit::Do::upload: {
      // The upload runs outside the cache lock, on the window thread.
      const ReadyTexture tex{cache->upload(v.picture, texture_name(key)), v.picture.width,
                             v.picture.height};
      cache->store_texture(key, tex);
      return tex;
    }
    case ImageCache::Visit::Do::start:
      if (cache->take_download_slot(key)) start_slot(cache, key);
      return std::nullopt;
    case ImageCache::Visit::Do::wait:
      return std::nullopt;
  }
  return std::nullopt;
}

void image_fetch_job(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  FetchOptions options = cache->source.fetch;
  options.proxy =
      cache->source.proxy ? *cache->source.proxy : choose_proxy(proxy_from_environment());
  const auto urls =
      image_urls(cache->source.web_origin, cache->source.webp_piece, cache->source.png_piece, key);
  std::optional<DecodedImage> picture;
  for (const std::string& url : urls) {
    const auto body = fetch_body(url, options);
    // A failed fetch or a failed decode moves on to the next URL; after the last one the picture
    // stays empty and the key fails.
    if (!body) continue;
    picture = decode_image(*body);
    if (picture) break;
  }
  cache->finish_download(key, std::move(picture));
}

}  // namespace omra
