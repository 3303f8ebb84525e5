#pragma once
// A JSON document behind its own mutex that readers share instead of copying: a read hands out
// the document as it stands, which nothing ever changes; a change publishes a new document made
// from a copy. Holders of one document share it until one of them changes theirs.

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "data/json.h"

namespace omra {

class SharedDocument {
 public:
  SharedDocument() : SharedDocument(Json()) {}
  explicit SharedDocument(Json value) : doc_(std::make_shared<const Json>(std::move(value))) {}
  // `doc` nullptr holds null.
  explicit SharedDocument(JsonPtr doc)
      : doc_(doc ? std::move(doc) : std::make_shared<const Json>()) {}
  SharedDocument(const SharedDocument&) = delete;
  SharedDocument& operator=(const SharedDocument&) = delete;

  // The document as it stands; it never changes.
  JsonPtr snapshot() const {
    std::lock_guard lock(mutex_);
    return doc_;
  }

  // A copy, to change without publishing.
  Json get() const { return *snapshot(); }

  void set(Json value) {
    auto doc = std::make_shared<const Json>(std::move(value));
    std::lock_guard lock(mutex_);
    doc_ = std::move(doc);
  }

  // Runs f on the document as it stands and returns what f returns; no lock is held meanwhile.
  template <class F>
  decltype(auto) with(F&& f) const {
    const JsonPtr doc = snapshot();
    return std::forward<F>(f)(static_cast<const Json&>(*doc));
  }

  // Runs f on a copy under the lock, publishes the copy and returns what f returns: changes of
  // several threads apply one after the other. f must not block (no network request, no other
  // lock).
  template <class F>
  auto edit(F&& f) {
    std::lock_guard lock(mutex_);
    auto copy = std::make_shared<Json>(*doc_);
    if constexpr (std::is_void_v<std::invoke_result_t<F, Json&>>) {
      std::forward<F>(f)(*copy);
      doc_ = std::move(copy);
    } else {
      auto result = std::forward<F>(f)(*copy);
      doc_ = std::move(copy);
      return result;
    }
  }

 private:
  mutable std::mutex mutex_;
  JsonPtr doc_;
};

}  // namespace omra
