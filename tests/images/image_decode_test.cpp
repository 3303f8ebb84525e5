/*
 * Tests decode_image and sniff_image_format on pictures made in-process by the encoders in
 * test_images.h. It checks four things: a round trip back to the same RGBA pixels, that the format
 * is taken from the content, that damaged data is refused, and a cap of 1024 pixels on each side.
 */
#include "images/image_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The encoder's one definition in this test program.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "tests/images/test_images.h"

namespace omra {
namespace {

TEST(ImageDecode, PngAndWebpToRgba) {
  const std::vector<std::uint8_t> pixels = test_pixels(3, 2);
  // Both formats are fed the same pixels in one loop, so each check holds for PNG and WebP alike.
  for (const std::string& bytes : {png_bytes(3, 2, pixels), webp_bytes(3, 2, pixels)}) {
    const auto img = decode_image(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    // Straight alpha, exactly as encoded (both encoders are lossless here).
    EXPECT_EQ(img->rgba, pixels);
  }
}

TEST(ImageDecode, FormatComesFromTheContent) {
  EXPECT_EQ(sniff_image_format(png_bytes(1, 1, test_pixels(1, 1))), ImageFormat::png);
  EXPECT_EQ(sniff_image_format(webp_bytes(1, 1, test_pixels(1, 1))), ImageFormat::webp);
  EXPECT_EQ(sniff_image_format("<html>404</html>"), ImageFormat::unknown);
  EXPECT_EQ(sniff_image_format(""), ImageFormat::unknown);
  // A RIFF prefix alone is not enough: the WebP tag is cut short, so the format stays unknown.
  EXPECT_EQ(sniff_image_format("RIFF1234WEB"), ImageFormat::unknown);
}

TEST(ImageDecode, DamagedOrHugePicturesFail) {
  const std::string png = png_bytes(8, 8, test_pixels(8, 8));
  const std::string webp = webp_bytes(8, 8, test_pixels(8, 8));
  EXPECT_FALSE(decode_image("<!doctype html><p>Không tìm thấy</p>"));
  EXPECT_FALSE(decode_image(png.substr(0, png.size() / 2)));
  EXPECT_FALSE(decode_image(webp.substr(0, webp.size() / 2)));
  // Eight bytes is just the PNG signature and twelve is the bare RIFF/WEBP header, so both are
  // recognisable but hold no picture.
  EXPECT_FALSE(decode_image(png.substr(0, 8)));
  EXPECT_FALSE(decode_image(webp.substr(0, 12)));
}

TEST(ImageDecode, PicturesLargerThan1024SquareFail) {
  struct Case {
    int width;
    int height;
    bool decoded;
  };
  // A 1025×1 picture fails while 1024×1024 passes, so the limit applies to each side, not to the
  // area.
  const Case cases[] = {
      {1024, 1024, true}, {1025, 1, false}, {1, 1025, false}, {2048, 2048, false}, {1024, 1, true},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> pixels = solid_pixels(c.width, c.height);
    for (const std::string& bytes :
         {png_bytes(c.width, c.height, pixels), webp_bytes(c.width, c.height, pixels)}) {
      const auto img = decode_image(bytes);
      EXPECT_EQ(img.has_value(), c.decoded)
          << c.width << "x" << c.height << " "
          << (sniff_image_format(bytes) == ImageFormat::png ? "png" : "webp");
      if (img) {
        // A decoded picture carries as many RGBA bytes as were encoded.
        EXPECT_EQ(img->rgba.size(), pixels.size());
      }
    }
  }
}

}  // namespace
}  // namespace omra
