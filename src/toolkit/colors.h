#pragma once
// Every colour of the program's windows, in one place. Values are 0xAABBGGRR (lowest byte red,
// then green, blue, alpha), the layout of ImGui's ImU32, so they are passed to the toolkit as
// they are.

#include <cstdint>
#include <string_view>

namespace omra::colour {

using Rgba = std::uint32_t;

// Opaque colour from red, green and blue.
constexpr Rgba rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xff000000u | (Rgba{b} << 16) | (Rgba{g} << 8) | Rgba{r};
}

// Headings, the selected account, the count of running accounts.
inline constexpr Rgba kAmber = 0xff4cb6e8;
// Caption of the auto-start check box; user names of the other rows.
inline constexpr Rgba kCream = 0xffd6eaf5;
// Fill of the side panel's groups.
inline constexpr Rgba kGroupFill = 0xff202d3a;
// Server code; status of an account without a client; secondary text.
inline constexpr Rgba kGreyBrown = 0xff667a8a;
// Logged in; figure boxes of the "green" kind; army cells with soldiers.
inline constexpr Rgba kGreen = 0xff4ac76a;
// Labels of figures, the character line and "Chưa đăng nhập." on the light status frame.
inline constexpr Rgba kLabelBlue = 0xffb94530;
// "● online" / "○ offline", the round line.
inline constexpr Rgba kHint = 0xff455a6b;
// Dark text painted on light boxes and lists.
inline constexpr Rgba kInk = 0xff222222;

// Top bar, forms and run controls.
inline constexpr Rgba kTitle = rgb(232, 182, 76);
inline constexpr Rgba kFormLabel = rgb(245, 234, 214);
inline constexpr Rgba kHeaderGrey = rgb(138, 122, 102);
inline constexpr Rgba kStartGreen = rgb(87, 166, 57);
inline constexpr Rgba kAllBlue = rgb(46, 109, 164);

// Status frame of the overview.
inline constexpr Rgba kStatusFill = 0xfffef1e3;
inline constexpr Rgba kStatusOutline = 0xffc8aa96;
// First summary column.
inline constexpr Rgba kFirstColumnFill = 0xfffcf5f0;
inline constexpr Rgba kFirstColumnOutline = 0xffd7beaa;
// Box of a figure or army cell with nothing in it; figures of the "grey" kind.
inline constexpr Rgba kEmptyBox = 0xffd8d8d8;
// Log and chat lists.
inline constexpr Rgba kListFill = 0xffffffff;

// Chat's "Gửi" and the settings window's "💾 Lưu cài đặt".
inline constexpr Rgba kSendGreen = 0xff39a657;
// Settings window cards: dark text and the light fill behind it (hints use kHint).
inline constexpr Rgba kCardText = 0xff15202b;
inline constexpr Rgba kCardFill = 0xffd2e9f3;
// The widgets on a card (fields, combo boxes, buttons, check boxes and their open lists) are
// light, so the card's dark text reads on each of their states at 4.5:1 or more.
inline constexpr Rgba kCardField = rgb(255, 255, 255);
inline constexpr Rgba kCardFieldHovered = rgb(228, 238, 250);
inline constexpr Rgba kCardFieldActive = rgb(204, 222, 244);
inline constexpr Rgba kCardButton = rgb(204, 222, 244);
inline constexpr Rgba kCardButtonHovered = rgb(178, 204, 236);
inline constexpr Rgba kCardButtonActive = rgb(152, 186, 226);
inline constexpr Rgba kCardList = rgb(250, 250, 250);
inline constexpr Rgba kCardFieldBorder = rgb(150, 170, 190);
inline constexpr Rgba kCardGrab = rgb(70, 110, 160);
inline constexpr Rgba kCardSelection = rgb(170, 200, 240);

// Value boxes of the summary by colour name.
inline constexpr Rgba kOrange = 0xff129cf3;
inline constexpr Rgba kPurple = 0xffcd5c6c;
inline constexpr Rgba kPeach = 0xff78c5f6;

// The colour of a summary value box by its name; any other name is the empty-box grey.
constexpr Rgba summary_box(std::string_view name) {
  if (name == "green") return kGreen;
  if (name == "orange") return kOrange;
  if (name == "purple") return kPurple;
  if (name == "peach") return kPeach;
  return kEmptyBox;
}

}  // namespace omra::colour
