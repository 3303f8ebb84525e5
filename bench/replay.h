#pragma once
// The floor of the benchmarks that measure requests: recorded requests (method, target,
// headers, body, as the fake game server logged them) sent again by a bare libcurl loop with
// one handle over one kept-alive connection, so it sends and receives what the program did.

#include <curl/curl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fake_game_server.h"

namespace omra::bench {

class Replay {
 public:
  // `trust_pem` "" for plain http. Sends every request once, so the connection is open before
  // anything is measured. `fresh`: every request on a new connection, closed after it.
  Replay(std::string origin, std::string trust_pem, std::vector<test::RecordedRequest> requests,
         bool fresh = false);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Sends the requests in turn, from where the last call stopped, `count` in all.
  void send(std::size_t count);
  // All of them once.
  void run() { send(requests_.size()); }
  std::size_t size() const { return requests_.size(); }

 private:
  std::string origin_;
  std::string trust_pem_;
  curl_blob trust_{};
  std::vector<test::RecordedRequest> requests_;
  std::vector<curl_slist*> headers_;
  std::size_t next_ = 0;
  CURL* handle_ = nullptr;
};

// The requests of the standalone fake game server's log file (one JSON object a line).
std::vector<test::RecordedRequest> read_request_log(const std::filesystem::path& file);

}  // namespace omra::bench
