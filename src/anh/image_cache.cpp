/*
 * Loads images for drawing without blocking the caller. image_lookup returns a texture that is
 * ready, uploads a picture that has been decoded (on the caller's thread), or starts a download.
 * Downloads run on at most kMaxDownloads detached threads; each drains a shared waiting queue
 * before its slot is freed. A key moves from pending to decoded, or to failed, and from decoded to
 * textures. Failed keys are never tried again. All shared state is reached through with().
 */
#include "anh/image_cache.h"

#include <optional>
#include <utility>

#include "anh/image_gl.h"
#include "client/client.h"
#include "client/endpoints.h"
#include "data/detached_thread.h"
#include "data/proxy_env.h"

namespace omra {
namespace {

void fail_key(ImageCache& cache, ImageKey key) {
  cache.failed.with([key](std::set<ImageKey>& s) { s.insert(key); });
  cache.pending.with([key](std::set<ImageKey>& s) { s.erase(key); });
}

// For a slot whose download ended: the next waiting key, or nothing and the slot is free.
std::optional<ImageKey> next_download(ImageCache& cache) {
  // running falls only when nothing waits, and that check shares a lock with queue_download's
  // check. A key that waited was queued while every slot was busy, so some slot takes it before it
  // frees itself.
  return cache.downloads.with([](DownloadQueue& q) -> std::optional<ImageKey> {
    if (q.waiting.empty()) {
      --q.running;
      return std::nullopt;
    }
    const ImageKey key = q.waiting.front();
    q.waiting.pop_front();
    return key;
  });
}

// A download thread: its first key, then waiting ones until none is left.
void download_slot(std::shared_ptr<ImageCache> cache, ImageKey key) {
  for (std::optional<ImageKey> k = key; k; k = next_download(*cache)) image_fetch_job(cache, *k);
}

// Starts a slot's thread; a thread that cannot be had fails its keys, so none stays in flight
// or is tried again every frame.
void start_slot(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  // The slot's own key and every key still waiting are failed; the last next_download call then
  // gives the slot back.
  if (!start_detached([cache, key] { download_slot(cache, key); })) {
    for (std::optional<ImageKey> k = key; k; k = next_download(*cache)) fail_key(*cache, *k);
  }
}

// The key downloads on a free slot, or waits (in flight) until a slot frees up.
void queue_download(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  const bool free_slot = cache->downloads.with([key](DownloadQueue& q) {
    // The key is already in pending, so a later lookup cannot queue it a second time.
    if (q.running >= kMaxDownloads) {
      q.waiting.push_back(key);
      return false;
    }
    ++q.running;
    return true;
  });
  if (free_slot) start_slot(cache, key);
}

}  // namespace

ImageCache::ImageCache(ImageSource s, Uploader u) : source(std::move(s)), upload(std::move(u)) {}

ImageSource game_image_source() {
  const Endpoints& ep = endpoints();
  return ImageSource{
      ep.web_origin, ep.path("portrait_webp"), ep.path("portrait_png"), {}, std::nullopt};
}

const std::shared_ptr<ImageCache>& image_cache() {
  // The pointer is never deleted, so it stays valid at exit while detached download threads may
  // still hold copies of the cache.
  static const auto* const cache = new std::shared_ptr<ImageCache>(
      std::make_shared<ImageCache>(game_image_source(), upload_gl_texture));
  return *cache;
}

std::optional<ReadyTexture> image_lookup(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  // Rebuilt from its two fields, so a lookup and a download for the same gioi and icon share one
  // entry.
  key = make_image_key(key.gioi, key.icon);
  const auto ready = cache->textures.with([key](auto& m) -> std::optional<ReadyTexture> {
    const auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
  });
  if (ready) return ready;

  // The picture is taken out under the lock, so only one caller uploads it; the texture then
  // serves every later lookup.
  auto picture = cache->decoded.with([key](auto& m) -> std::optional<DecodedImage> {
    const auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    DecodedImage img = std::move(it->second);
    m.erase(it);
    return img;
  });
  if (picture) {
    const ReadyTexture tex{cache->upload(*picture, texture_name(key)), picture->width,
                           picture->height};
    cache->textures.with([&](auto& m) { m[key] = tex; });
    return tex;
  }

  if (cache->failed.with([key](const auto& s) { return s.contains(key); })) return std::nullopt;
  // Only the caller whose insert succeeds starts a download.
  const bool start = cache->pending.with([key](auto& s) { return s.insert(key).second; });
  if (start) queue_download(cache, key);
  return std::nullopt;
}

void image_fetch_job(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
  FetchOptions options = cache->source.fetch;
  options.proxy =
      cache->source.proxy ? *cache->source.proxy : choose_proxy(proxy_from_environment());
  const auto urls =
      image_urls(cache->source.web_origin, cache->source.webp_piece, cache->source.png_piece, key);
  bool ok = false;
  // URLs are tried in order; the first body that downloads and also decodes is kept.
  for (const std::string& url : urls) {
    const auto body = fetch_body(url, options);
    if (!body) continue;
    auto picture = decode_image(*body);
    if (!picture) continue;
    cache->decoded.with([&](auto& m) { m.insert_or_assign(key, std::move(*picture)); });
    ok = true;
    break;
  }
  // The key is stored as decoded or failed before it leaves pending, so no lookup sees it in
  // neither set and starts it again.
  if (!ok) cache->failed.with([key](auto& s) { s.insert(key); });
  cache->pending.with([key](auto& s) { s.erase(key); });
}

}  // namespace omra
