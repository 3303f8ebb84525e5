#pragma once
// A value or a ClientError, in the manner of std::expected (which clang 14's library lacks).

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "client/client_error.h"

namespace omra {

// Marks an error where a Result is built, as std::unexpected does.
struct Failure {
  ClientError error;
};

inline Failure fail(ClientError e) {
  return Failure{std::move(e)};
}
inline Failure fail(ErrorKind kind, std::string message) {
  return Failure{ClientError{kind, std::move(message)}};
}

template <class T>
class [[nodiscard]] Result {
 public:
  using value_type = T;

  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure f) : v_(std::in_place_index<1>, std::move(f.error)) {}
  Result(ClientError e) : v_(std::in_place_index<1>, std::move(e)) {}

  bool has_value() const { return v_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & {
    assert(has_value());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(has_value());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(has_value());
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const ClientError& error() const {
    assert(!has_value());
    return std::get<1>(v_);
  }

  template <class U>
  T value_or(U&& fallback) const& {
    return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, ClientError> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  using value_type = void;

  Result() = default;
  Result(Failure f) : error_(std::move(f.error)) {}
  Result(ClientError e) : error_(std::move(e)) {}

  bool has_value() const { return !error_; }
  explicit operator bool() const { return has_value(); }
  void value() const { assert(has_value()); }
  const ClientError& error() const {
    assert(!has_value());
    return *error_;
  }

 private:
  std::optional<ClientError> error_;
};

}  // namespace omra
