/*
 * Replays recorded requests through one libcurl easy handle, so the bytes sent and received match
 * the recording without the program's own code in the way. The constructor builds one header list
 * per request, then sends every request once; send walks the requests as a ring, resuming where
 * the previous call stopped, and throws away each response body. read_request_log turns a log of
 * one JSON object per line into such requests.
 */
#include "bench/replay.h"

#include <fstream>
#include <utility>

#include "data/json.h"
#include "data/json_fields.h"
#include "data/json_reader.h"

namespace omra::bench {
namespace {

// Reporting every byte as taken keeps the transfer going; a write callback that returns less makes
// libcurl fail it.
std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

}  // namespace

Replay::Replay(std::string origin, std::string trust_pem,
               std::vector<test::RecordedRequest> requests, bool fresh)
    : origin_(std::move(origin)), trust_pem_(std::move(trust_pem)), requests_(std::move(requests)) {
  handle_ = curl_easy_init();
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, discard);
  if (fresh) {
    curl_easy_setopt(handle_, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(handle_, CURLOPT_FORBID_REUSE, 1L);
  }
  if (!trust_pem_.empty()) {
    // With CURL_BLOB_NOCOPY libcurl reads trust_pem_'s buffer in place, so that member must stay
    // unchanged for as long as the handle lives.
    trust_ = {trust_pem_.data(), trust_pem_.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(handle_, CURLOPT_CAINFO_BLOB, &trust_);
  }
  for (const auto& r : requests_) {
    curl_slist* list = nullptr;
    // libcurl writes these itself, as the client's agent lets it.
    for (const auto& [name, value] : r.headers)
      if (name != "host" && name != "content-length")
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // A header name with no value removes the one libcurl would add; without "Expect:" a POST body
    // could wait for a 100-continue answer.
    list = curl_slist_append(list, "Accept:");
    list = curl_slist_append(list, "Expect:");
    // headers_[i] belongs to requests_[i]; send looks both up by the same index.
    headers_.push_back(list);
  }
  run();
}

Replay::~Replay() {
  for (curl_slist* list : headers_) curl_slist_free_all(list);
  curl_easy_cleanup(handle_);
}

void Replay::send(std::size_t count) {
  // Guards the modulo below against a division by zero.
  if (requests_.empty()) return;
  // With 5 requests, next_ 3 and count 4, this sends 3, 4, 0, 1 and leaves next_ at 2.
  for (std::size_t n = 0; n < count; ++n, next_ = (next_ + 1) % requests_.size()) {
    const test::RecordedRequest& r = requests_[next_];
    const std::string url = origin_ + r.target;
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_[next_]);
    if (r.method == "GET") {
      curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, r.body.c_str());
    }
    curl_easy_perform(handle_);
  }
}

std::vector<test::RecordedRequest> read_request_log(const std::filesystem::path& file) {
  std::vector<test::RecordedRequest> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto j = parse_json(line);
    if (!j || !j->is_object()) continue;
    test::RecordedRequest r;
    r.method = json_string(*j, "method");
    r.target = json_string(*j, "target");
    // The target up to its query, so "/a?b=1" gives "/a"; with no '?', find gives npos and the
    // whole target is kept.
    r.path = r.target.substr(0, r.target.find('?'));
    r.body = json_string(*j, "body");
    r.command = json_string(*j, "command");
    const Json headers = json_object(*j, "headers");
    for (const auto& [name, value] : headers.items()) r.headers.emplace(name, to_text(value));
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace omra::bench
