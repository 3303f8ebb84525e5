#pragma once
// The sizes the window draws text at, in the toolkit's points (a font's line height in pixels).
// The build reads the sizes of the fonts that draw texts from the server too: it makes the
// colour emoji pictures for them (tools/emoji_pictures.cpp).

namespace omra {

inline constexpr float kBodySize = 14.0f;
inline constexpr float kTitleSize = 19.0f;
inline constexpr float kHeadingSize = 15.0f;
inline constexpr float kArmyFigureSize = 11.0f;
inline constexpr float kLogLineSize = 11.5f;
inline constexpr float kChatLineSize = 12.0f;

// Body and bold text (names), log lines, chat lines.
inline constexpr float kServerTextSizes[] = {kBodySize, kLogLineSize, kChatLineSize};

}  // namespace omra
