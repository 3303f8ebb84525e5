#pragma once
// The result of every game-connection call: a value or a ClientError.

#include <string>
#include <utility>

#include "client/client_error.h"
#include "data/expected.h"

namespace omra {

template <class T>
using Result = Expected<T, ClientError>;

// Marks an error where a Result is built.
inline Unexpected<ClientError> fail(ClientError e) {
  return Unexpected<ClientError>(std::move(e));
}
inline Unexpected<ClientError> fail(ErrorKind kind, std::string message) {
  return Unexpected<ClientError>(ClientError{kind, std::move(message)});
}

}  // namespace omra
