// The fake game server's workings; fake_game_server.h says how tests use it.
//
// Index of this file:
// [SECTION] Sanitizer notes      races inside httplib that ThreadSanitizer must not report
// [SECTION] Connection threads   one thread per accepted connection, and the connection number
//                                each request is recorded with
// [SECTION] Helpers              header names, dropping a client's sockets, the listen backlog,
//                                the plain or TLS server
// [SECTION] FakeReply            the reply builders; RecordedRequest::header
// [SECTION] Start and stop       the one handler of every request (record, observe, look up the
//                                reply, wait, drop or answer), listening, the stop
// [SECTION] Addresses            origin, client sockets, open connections, endpoints for a test,
//                                a role's built-in path
// [SECTION] Scripts              one reply, a sequence or a handler per key
// [SECTION] Request log          the log, matching a key, counts, waiting, the observer
// [SECTION] Reply lookup         a path's role, the server prefix, scripted before default
// [SECTION] Default replies      the default player and the reply of each role
// [SECTION] Scenario files       replies and scenarios from JSON, a request as JSON

#include "tests/support/fake_game_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "data/json_fields.h"
#include "data/json_reader.h"
#include "tests/support/descriptors.h"
#include "tests/support/test_authority.h"

// ---------------------------------------------------------------- [SECTION] Sanitizer notes
// ThreadSanitizer sees races inside the (uninstrumented) httplib library between its connection
// threads, in the regex and locale code it carries, and between httplib's accept and the look
// for a connection's socket that drops it; they are none of the program's.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\nrace:shutdown_sockets\n";
}

namespace omra::test {
namespace {

// ---------------------------------------------------------------- [SECTION] Connection threads
// The connection served by this thread (its number in the order of acceptance) and the
// requests it has carried so far.
thread_local std::size_t t_connection = 0;
thread_local int t_requests_on_connection = 0;

// One thread per connection: idle kept-alive connections never starve new ones. Each task is
// one accepted connection, counted here; `closed` hears of its end.
class ThreadPerConnection : public httplib::TaskQueue {
 public:
  ThreadPerConnection(std::atomic<std::size_t>* accepted, std::function<void(std::size_t)> closed)
      : accepted_(accepted), closed_(std::move(closed)) {}
  void enqueue(std::function<void()> fn) override {
    const std::size_t id = accepted_->fetch_add(1);
    std::lock_guard lock(mutex_);
    reap();
    auto done = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([this, id, fn = std::move(fn), done] {
                          t_connection = id;
                          t_requests_on_connection = 0;
                          fn();
                          closed_(id);
                          done->store(true);
                        }),
                        done});
  }
  void shutdown() override {
    std::vector<Entry> all;
    {
      std::lock_guard lock(mutex_);
      all.swap(threads_);
    }
    for (auto& e : all) e.thread.join();
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reap() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::atomic<std::size_t>* const accepted_;
  const std::function<void(std::size_t)> closed_;
  std::mutex mutex_;
  std::vector<Entry> threads_;
};

// ---------------------------------------------------------------- [SECTION] Helpers
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Shuts down this process's server-side sockets on `local_port` whose peer port is `peer_port`
// (-1: any connected peer). httplib keeps the socket to itself, so it is found by its addresses.
void shutdown_sockets(int local_port, int peer_port) {
  for (const ProcessSocket& s : process_sockets()) {
    if (s.local_port != local_port || s.peer_port < 0) continue;
    if (peer_port >= 0 && s.peer_port != peer_port) continue;
    ::shutdown(s.fd, SHUT_RDWR);
  }
}

// httplib listens with a backlog of 5, so hundreds of clients that connect at once (a test or
// benchmark of many accounts) lose SYNs whose retransmits then cost seconds. A second listen()
// on the socket widens it.
void widen_backlog(int port) {
  for (const ProcessSocket& s : process_sockets())
    if (s.listening && s.local_port == port) ::listen(s.fd, SOMAXCONN);
}

std::unique_ptr<httplib::Server> make_server(bool tls) {
  if (!tls) return std::make_unique<httplib::Server>();
  const TestAuthority& ca = test_authority();
  return std::make_unique<httplib::SSLServer>(ca.cert_path.c_str(), ca.key_path.c_str());
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] FakeReply
FakeReply FakeReply::json(const Json& value, int status) {
  FakeReply r;
  r.status = status;
  r.body = dump_json(value);
  return r;
}

FakeReply FakeReply::text(std::string body, int status, std::string content_type) {
  FakeReply r;
  r.status = status;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

FakeReply FakeReply::drop() {
  FakeReply r;
  r.action = Action::kDrop;
  return r;
}

FakeReply FakeReply::drop_if_reused(FakeReply otherwise) {
  otherwise.action = Action::kDropIfReused;
  return otherwise;
}

FakeReply FakeReply::redirect(int status, std::string location) {
  FakeReply r = text("", status);
  r.headers.emplace_back("Location", std::move(location));
  return r;
}

FakeReply FakeReply::after(std::chrono::milliseconds wait) && {
  delay = wait;
  return std::move(*this);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  const auto it = headers.find(lower(std::string(name)));
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

// ---------------------------------------------------------------- [SECTION] Start and stop
FakeGameServer::FakeGameServer(FakeServerOptions options, int port)
    : endpoints_(options.endpoints ? options.endpoints
                                   : std::make_shared<const Endpoints>(builtin_endpoints())),
      server_(make_server(options.tls)),
      tls_(options.tls),
      host_(options.host),
      keep_log_(options.keep_log) {
  std::signal(SIGPIPE, SIG_IGN);
  server_->new_task_queue = [this] {
    return new ThreadPerConnection(&connections_, [this](std::size_t id) {
      std::lock_guard lock(mutex_);
      last_on_open_.erase(id);
    });
  };
  // Small replies on kept-alive connections otherwise wait out the peer's delayed ACK.
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(1000);
  server_->set_keep_alive_timeout(options.keep_alive_seconds);
  server_->set_payload_max_length(std::size_t{256} << 20);
  const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    r.path = req.path;
    for (const auto& [name, value] : req.headers) {
      // httplib adds the peer's addresses as pseudo headers.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT")
        continue;
      r.headers.emplace(lower(name), value);
    }
    r.body = req.body;
    if (auto parsed = parse_json(req.body)) r.json = std::move(*parsed);
    r.remote_port = req.remote_port;
    r.tls_resumed = req.ssl != nullptr && SSL_session_reused(req.ssl) == 1;
    r.earlier_on_connection = t_requests_on_connection++;
    if (r.method == "POST" && role_of(strip_prefix(r.path)) == "command" && r.json)
      r.command = json_string(*r.json, "command");
    std::function<void(const RecordedRequest&)> observer;
    {
      std::lock_guard lock(mutex_);
      observer = observer_;
    }
    // The observer sees a request before wait_for can: a test woken by it finds it observed.
    if (observer) observer(r);
    requests_received_.fetch_add(1);
    {
      std::lock_guard lock(mutex_);
      if (keep_log_) log_.push_back(r);
      last_on_open_[t_connection] = r;
    }
    logged_.notify_all();

    const FakeReply reply = reply_for(r);
    for (auto waited = std::chrono::milliseconds(0); waited < reply.delay && !stopping_.load();
         waited += std::chrono::milliseconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool drop =
        reply.action == FakeReply::Action::kDrop ||
        (reply.action == FakeReply::Action::kDropIfReused && r.earlier_on_connection > 0);
    if (drop) {
      shutdown_sockets(port_, r.remote_port);
      res.status = 500;
      return;
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    res.set_content(reply.body, reply.content_type.c_str());
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Put(".*", handle);
  server_->Delete(".*", handle);
  server_->Patch(".*", handle);
  if (port == 0) {
    port_ = server_->bind_to_any_port(host_);
  } else if (server_->bind_to_port(host_, port)) {
    port_ = port;
  }
  if (port_ <= 0) {
    std::fprintf(stderr, "fake game server: cannot listen on %s port %d\n", host_.c_str(), port);
    std::abort();
  }
  widen_backlog(port_);
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // Ready once listening (the socket already accepts connections after bind).
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeGameServer::~FakeGameServer() {
  stopping_.store(true);
  // Connections still kept alive by a client hold their threads until their idle time-out,
  // so clients should go before the server.
  server_->stop();
  listener_.join();
}

// ---------------------------------------------------------------- [SECTION] Addresses
std::string FakeGameServer::origin() const {
  const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
  return (tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

std::vector<int> FakeGameServer::client_ports() const {
  std::vector<int> ports;
  for (const ProcessSocket& s : process_sockets())
    if (s.peer_port == port_) ports.push_back(s.local_port);
  return ports;
}

std::vector<RecordedRequest> FakeGameServer::last_requests_of_open_connections() const {
  std::vector<RecordedRequest> out;
  std::lock_guard lock(mutex_);
  for (const auto& [id, r] : last_on_open_) out.push_back(r);
  return out;
}

void FakeGameServer::close_connections() const {
  shutdown_sockets(port_, -1);
}

Endpoints FakeGameServer::endpoints_for_test() const {
  Endpoints e = *endpoints_;
  e.web_origin = origin();
  return e;
}

std::shared_ptr<const Endpoints> FakeGameServer::shared_endpoints_for_test() const {
  return std::make_shared<const Endpoints>(endpoints_for_test());
}

const std::string& role_path(std::string_view role) {
  static const Endpoints builtin = builtin_endpoints();
  const std::string& path = builtin.path(role);
  if (path.empty()) {
    std::fprintf(stderr, "role_path: no path for the role %.*s\n", static_cast<int>(role.size()),
                 role.data());
    std::abort();
  }
  return path;
}

// ---------------------------------------------------------------- [SECTION] Scripts
void FakeGameServer::script(const std::string& key, FakeReply reply) {
  script_sequence(key, {std::move(reply)});
}

void FakeGameServer::script_sequence(const std::string& key, std::vector<FakeReply> replies) {
  std::lock_guard lock(mutex_);
  scripts_[key] = Script{std::move(replies), 0, nullptr};
}

void FakeGameServer::script_handler(const std::string& key, Handler handler) {
  std::lock_guard lock(mutex_);
  scripts_[key] = Script{{}, 0, std::move(handler)};
}

void FakeGameServer::clear_scripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

// ---------------------------------------------------------------- [SECTION] Request log
std::vector<RecordedRequest> FakeGameServer::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

bool FakeGameServer::matches(const RecordedRequest& r, std::string_view key) const {
  return (!r.command.empty() && r.command == key) || r.target == key || r.path == key ||
         strip_prefix(r.path) == key;
}

std::vector<RecordedRequest> FakeGameServer::requests_to(std::string_view key) const {
  std::vector<RecordedRequest> out;
  for (auto& r : requests())
    if (matches(r, key)) out.push_back(std::move(r));
  return out;
}

std::size_t FakeGameServer::count(std::string_view key) const {
  return requests_to(key).size();
}

void FakeGameServer::clear_requests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

bool FakeGameServer::wait_for(std::string_view key, std::size_t n,
                              std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return logged_.wait_for(lock, timeout, [&] {
    std::size_t c = 0;
    for (const auto& r : log_) c += matches(r, key) ? 1 : 0;
    return c >= n;
  });
}

void FakeGameServer::on_request(std::function<void(const RecordedRequest&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

// ---------------------------------------------------------------- [SECTION] Reply lookup
std::string FakeGameServer::role_of(const std::string& path) const {
  for (const auto& [role, value] : endpoints_->paths) {
    if (value == path) return role;
  }
  for (const char* piece : {"portrait_webp", "portrait_png"}) {
    const std::string& p = endpoints_->path(piece);
    if (!p.empty() && path.starts_with(p + "/")) return piece;
  }
  return {};
}

std::string FakeGameServer::strip_prefix(const std::string& path) const {
  if (!role_of(path).empty()) return path;
  const auto slash = path.find('/', 1);
  if (slash == std::string::npos) return path;
  std::string rest = path.substr(slash);
  return role_of(rest).empty() ? path : rest;
}

FakeReply FakeGameServer::reply_for(const RecordedRequest& r) {
  const std::string stripped = strip_prefix(r.path);
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    for (const std::string* key : {&r.command, &r.target, &r.path, &stripped}) {
      if (key->empty()) continue;
      const auto it = scripts_.find(*key);
      if (it == scripts_.end()) continue;
      Script& s = it->second;
      if (s.handler) {
        handler = s.handler;
        break;
      }
      if (s.sequence.empty()) break;
      const FakeReply reply = s.sequence[std::min(s.next, s.sequence.size() - 1)];
      if (s.next < s.sequence.size()) ++s.next;
      return reply;
    }
  }
  if (handler) return handler(r);
  const std::string role = role_of(stripped);
  if (role.empty()) return FakeReply::json({{"message", "not found"}}, 404);
  return default_reply(role, r);
}

// ---------------------------------------------------------------- [SECTION] Default replies
Json FakeGameServer::default_player() {
  return {
      {"name", "Tester"},
      {"level", 12},
      {"currentCityId", 1001},
      {"resources",
       {{"food", 50000}, {"wood", 40000}, {"stone", 30000}, {"iron", 20000}, {"gold", 1500}}},
      {"cities",
       Json::array({{{"cityId", 1001},
                     {"isMain", true},
                     {"name", "Triều Ca"},
                     {"buildings", Json::array({{{"named", 1}, {"level", 5}, {"position", 1}},
                                                {{"named", 9}, {"level", 3}, {"position", 41}}})},
                     {"soldiers", Json::array({{{"soldierId", 1}, {"num", 200}}})}}})},
      {"generals", Json::array({{{"gi", 7}, {"name", "Khương Tử Nha"}, {"level", 10}}})},
      {"quests", Json::array()},
  };
}

FakeReply FakeGameServer::default_reply(std::string_view role, const RecordedRequest& r) {
  const Json body = r.json ? *r.json : Json(nullptr);
  if (role == "portal_login") {
    return FakeReply::json(
        {{"ticket", "ticket-" + json_string(body, "username")},
         {"servers", Json::array({{{"id", "s1"}, {"name", "S1 · Triều Ca"}},
                                  {{"id", "s2"}, {"name", "S2 · Tây Kỳ"}},
                                  {{"id", "s3"}, {"name", "S3 · Máy chủ 3"}},
                                  {{"id", "e1"}, {"name", "E1 · Chiến trường Phạt Trụ"}}})}});
  }
  if (role == "ticket_exchange") {
    int n = 0;
    {
      std::lock_guard lock(mutex_);
      n = ++tokens_issued_;
    }
    return FakeReply::json(
        {{"token", "token-" + std::to_string(n)}, {"player", default_player()}, {"snap", "s1.1"}});
  }
  if (role == "command")
    return FakeReply::json({{"ok", true}, {"result", {{"meta", Json::object()}}}});
  if (role == "player") return FakeReply::json({{"player", default_player()}, {"snap", "s1.2"}});
  if (role == "rule_table") {
    Json doc = Json::object();
    for (const char* k : {"buildRequire", "buildCost", "buildLimit", "soldierTrain", "soldierCost",
                          "techLevel", "goodsIndex"})
      doc[k] = Json::object();
    return FakeReply::json(doc);
  }
  if (role == "name_list")
    return FakeReply::json({{"names", Json::array({"Bá Ấp Khảo", "Hoàng Phi Hổ", "Dương Tiễn"})}});
  if (role == "cross_server_state") return FakeReply::json({{"message", "Chưa mở chiến trường"}});
  if (role == "keep_alive" || role == "logout" || role == "registration")
    return FakeReply::json({{"ok", true}});
  return FakeReply::json({{"message", "not found"}}, 404);
}

// ---------------------------------------------------------------- [SECTION] Scenario files
std::optional<FakeReply> reply_from_json(const Json& v, std::string* error) {
  const auto bad = [&](const std::string& m) {
    if (error) *error = m;
    return std::optional<FakeReply>();
  };
  if (!v.is_object()) return bad("a reply must be an object");
  FakeReply r;
  if (v.contains("json")) {
    r = FakeReply::json(v["json"]);
  } else if (v.contains("body")) {
    if (!v["body"].is_string()) return bad("\"body\" must be a string");
    r = FakeReply::text(v["body"].get<std::string>());
  } else {
    r = FakeReply::text("");
  }
  if (v.contains("content_type")) r.content_type = json_string(v, "content_type");
  if (v.contains("status")) r.status = static_cast<int>(json_i64(v, "status"));
  if (v.contains("delay_ms")) r.delay = std::chrono::milliseconds(json_i64(v, "delay_ms"));
  const Json headers = json_object(v, "headers");
  for (const auto& [name, value] : headers.items()) r.headers.emplace_back(name, to_text(value));
  const std::string action = json_string(v, "action");
  if (action == "drop") {
    r.action = FakeReply::Action::kDrop;
  } else if (action == "drop_if_reused") {
    r.action = FakeReply::Action::kDropIfReused;
  } else if (!action.empty()) {
    return bad("unknown action " + action);
  }
  return r;
}

bool load_scenario(FakeGameServer& server, const Json& scenario, std::string* error) {
  const Json& replies = json_member(scenario, "replies");
  if (!replies.is_object()) {
    if (error) *error = "a scenario needs a \"replies\" object";
    return false;
  }
  for (const auto& [key, value] : replies.items()) {
    std::vector<FakeReply> seq;
    for (const Json& one : value.is_array() ? value : Json::array({value})) {
      auto r = reply_from_json(one, error);
      if (!r) {
        if (error) *error = key + ": " + *error;
        return false;
      }
      seq.push_back(std::move(*r));
    }
    if (seq.empty()) continue;
    server.script_sequence(key, std::move(seq));
  }
  return true;
}

Json request_to_json(const RecordedRequest& r) {
  Json headers = Json::object();
  for (const auto& [name, value] : r.headers) headers[name] = value;
  Json j = {{"method", r.method}, {"target", r.target}, {"headers", headers}, {"body", r.body}};
  if (!r.command.empty()) j["command"] = r.command;
  return j;
}

}  // namespace omra::test
