#pragma once
// Uploading a decoded picture as an OpenGL texture for the toolkit (window thread, with the
// window's context current).

#include <string>

#include "images/image_decode.h"

namespace omra {

// A texture with linear filtering, clamped at the edges; returns the toolkit's texture id.
void* upload_gl_texture(const DecodedImage& image, const std::string& name);

}  // namespace omra
