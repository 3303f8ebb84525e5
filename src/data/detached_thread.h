#pragma once
// Every detached thread of the program starts here, so a system that has no thread to give is
// met one way: the start says so as a value and nothing throws. A caller with an answer of its
// own takes the value; one that cannot go on without its thread ends the program saying why.

#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace omra {
namespace detail {

// Starts `body` on a detached thread; the system's error when it gives none.
template <class F>
std::error_code start_thread(F&& body) {
  try {
    std::thread(std::forward<F>(body)).detach();
    return {};
  } catch (const std::system_error& e) {
    return e.code();
  }
}

[[noreturn]] void abort_without_thread(std::string_view what, std::error_code error);

}  // namespace detail

// Runs `body` on a new detached thread. False when the system gives no thread: `body` has then
// not run and never will.
template <class F>
[[nodiscard]] bool start_detached(F&& body) {
  return !detail::start_thread(std::forward<F>(body));
}

// For a thread the program cannot go on without: when there is none, "Không tạo được <what>:"
// and the system's reason go to standard error and the program ends.
template <class F>
void start_detached_or_abort(F&& body, std::string_view what = "luồng") {
  if (const std::error_code error = detail::start_thread(std::forward<F>(body)))
    detail::abort_without_thread(what, error);
}

}  // namespace omra
