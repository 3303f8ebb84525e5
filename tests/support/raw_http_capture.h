#pragma once
// A minimal HTTP peer on 127.0.0.1 that keeps the exact bytes of every request it reads (header
// order and spelling included, which httplib does not keep) and answers each with one fixed
// reply, closing the connection.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace omra::test {

class RawHttpCapture {
 public:
  explicit RawHttpCapture(std::string body = "{}");
  ~RawHttpCapture();
  RawHttpCapture(const RawHttpCapture&) = delete;
  RawHttpCapture& operator=(const RawHttpCapture&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Each request as read: request line, header lines and body.
  std::vector<std::string> requests() const;

 private:
  void serve();

  std::string reply_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace omra::test
