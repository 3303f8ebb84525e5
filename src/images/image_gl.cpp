/*
 * Uploads decoded RGBA as a new GL texture, then rebinds whatever 2D texture was bound before, so
 * the surrounding drawing code keeps its binding.
 */
#include "images/image_gl.h"

#include <GL/gl.h>

#include <cstdint>

namespace omra {

void* upload_gl_texture(const DecodedImage& image, const std::string& /*name*/) {
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows of 4-byte pixels are always a multiple of 4 bytes long, so this alignment reads the
  // packed vector without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // Restores the binding read at the start.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  // ImGui's texture handle is a pointer-sized slot that here holds the GL texture name.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(tex));
}

}  // namespace omra
