#pragma once
// Bytes linked into the program at build time (see omra_embed in cmake/omra.cmake).

#include <cstddef>
#include <span>

// Declares the accessor of one embedded file: omra::embedded::<name>().
#define OMRA_DECLARE_BLOB(name)          \
  namespace omra::embedded {             \
  std::span<const unsigned char> name(); \
  }
