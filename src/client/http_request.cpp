#include "client/http_request.h"

#include <algorithm>
#include <utility>

#include "client/client.h"
#include "client/loopback_host.h"
#include "client/url_origin.h"
#include "data/json_fields.h"
#include "data/json_reader.h"

namespace omra {
namespace {

// A read's sends on the wire in all: the request, its resends and the redirects it follows.
constexpr int kReadSends = 3;

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::uint16_t status_field(long status) {
  return static_cast<std::uint16_t>(std::clamp<long>(status, 0, 65535));
}

}  // namespace

std::string network_error_text(std::string_view description) {
  return "Lỗi mạng: " + std::string(description);
}

std::string lost_write_text(std::string_view description) {
  return "Mất phản hồi sau khi gửi lệnh ghi (" + std::string(description) +
         ") — không gửi lại; kiểm chứng lại ở vòng sau";
}

ClientError error_reply(long status, const Json& body) {
  std::string message = json_string(body, "message");
  if (message.empty()) message = "HTTP " + std::to_string(status);
  std::optional<std::string> code;
  if (const Json& c = json_member(body, "code"); c.is_string() || c.is_number()) code = to_text(c);
  return ClientError{ErrorKind::http_status, std::move(message), std::move(code),
                     status_field(status)};
}

Result<Json> reply_result(long status, std::string_view body) {
  if (is_blank(body)) {
    if (status >= 400) return error_reply(status, null_json());
    return Json(nullptr);
  }
  // As the game's own page reads it: a bad byte or a huge figure in one name spoils nothing.
  Expected<Json, JsonParseError> parsed = parse_json(body, JsonReading::browser);
  if (!parsed && parsed.error().fault == JsonFault::too_deep) {
    return ClientError{ErrorKind::too_deep,
                       "Phản hồi lồng quá " + std::to_string(kMaxJsonDepth) + " tầng (HTTP " +
                           std::to_string(status) + ")",
                       std::nullopt, status_field(status)};
  }
  if (status >= 400) return error_reply(status, parsed ? *parsed : null_json());
  if (!parsed) {
    // A page that is not JSON (a proxy's or a load balancer's) never counts as a done command.
    return ClientError{ErrorKind::not_json,
                       "Phản hồi không phải JSON (HTTP " + std::to_string(status) + ")",
                       std::nullopt, status_field(status)};
  }
  return std::move(parsed).value();
}

Result<Json> http_request(Client& client, HttpMethod method, std::string_view path,
                          const std::optional<Json>& body, const std::optional<std::string>& token,
                          SendRule rule) {
  const bool retry = rule == SendRule::read;
  const std::string& web_origin = client.endpoints->web_origin;
  const auto home = url_origin(web_origin);
  if (!home || (home->scheme != "https" && home->scheme != "http"))
    return ClientError{ErrorKind::bad_setting,
                       network_error_text("địa chỉ máy chủ không hợp lệ: " + web_origin)};
  // The host as the URL parser reads it, which is the host the request goes to.
  if (home->scheme == "http" && !is_loopback_host(home->host))
    return ClientError{ErrorKind::bad_setting,
                       network_error_text("chỉ cho phép https:// (http:// chỉ với máy cục bộ)")};

  HttpExchange ex;
  ex.url = web_origin + std::string(path);
  ex.get = method == HttpMethod::get;
  ex.headers = {
      "Content-Type: application/json", "User-Agent: " + std::string(kUserAgent),
      "Origin: " + web_origin,          "Referer: " + web_origin + "/play",
      "Accept-Encoding: identity",
  };
  if (token) ex.headers.push_back("Authorization: Bearer " + *token);
  if (body && !ex.get) {
    ex.has_body = true;
    ex.body = dump_json(*body);
  }
  // A request that is not resent meets no connection the server may have closed meanwhile.
  ex.recent_connection_only = !retry;
  // Plain http is allowed only because it stays on this machine: a proxy would carry the
  // password and the token in clear text. Redirects stay on the origin, so on this machine too.
  ex.direct = home->scheme == "http";
  const HttpExchange first = ex;

  std::string last_error;
  // Each perform goes on the wire at most once (the agent refuses the HTTP client's own
  // resend), and every one counts, a redirect followed as much as a resend.
  const int max_sends = retry ? kReadSends : 1;
  for (int sends = 0; sends < max_sends;) {
    ex = first;
    // Idle connections are suspect after a failure: resends go on new ones.
    if (sends > 0) ex.fresh_connection = true;
    for (;;) {
      HttpOutcome out = client.agent.perform(ex);
      ++sends;
      if (!out.replied) {
        // Nothing left this machine, and a resend at once would meet the same limit.
        if (out.local_failure) return ClientError{ErrorKind::local_failure, out.error};
        if (out.over_cap || !retry) {
          if (!retry && out.may_have_reached)
            return ClientError{ErrorKind::lost_write, lost_write_text(out.error)};
          return ClientError{out.over_cap ? ErrorKind::too_large : ErrorKind::network,
                             network_error_text(out.error)};
        }
        last_error = std::move(out.error);
        break;  // resent from the start
      }
      // A write follows no redirect, so its body goes out once; a read stays on the origin.
      if (is_redirect(out.status) && (!retry || !out.redirect_url.empty())) {
        const auto target = retry ? url_origin(out.redirect_url) : std::nullopt;
        if (!target || sends >= max_sends || *target != *home) {
          return ClientError{ErrorKind::http_status, "HTTP " + std::to_string(out.status),
                             std::nullopt, status_field(out.status)};
        }
        ex.url = out.redirect_url;
        // As browsers do: 303 always, 301 and 302 for a POST, go on as a GET without body.
        if (out.status == 303 || ((out.status == 301 || out.status == 302) && !ex.get)) {
          ex.get = true;
          ex.has_body = false;
          ex.body.clear();
        }
        continue;
      }
      return reply_result(out.status, out.body);
    }
  }
  return ClientError{ErrorKind::network, network_error_text(last_error)};
}

}  // namespace omra
