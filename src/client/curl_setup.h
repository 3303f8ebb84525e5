#pragma once
// What every libcurl transfer of the program shares: one global initialisation, HTTP(S) only,
// verified TLS, an explicit proxy and no redirects followed.

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace omra {

// curl_global_init, once per process.
void curl_init_once();

// Sets on `h`: http and https only, no signals, the overall time-out, TLS verified (chain and
// host name, also towards a TLS proxy), `proxy` ("" for direct) with libcurl's own environment
// lookup off, and redirects left to the caller.
void set_transfer_basics(CURL* h, const std::string& proxy, std::chrono::milliseconds timeout);

}  // namespace omra
