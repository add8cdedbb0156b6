// UI icons as UTF-8 glyphs that DejaVu Sans Book and Bold both have (checked by the tests).
// Depends on nothing; draw them with Canvas::drawText.
#pragma once

#include <array>
#include <string_view>

namespace engine::gfx::icons {

// Names the interface symbols as compile-time string views over literals, so they cost no
// allocation and stay valid for the whole run. Each code point here takes three bytes in UTF-8, so
// size() counts bytes and not symbols: kArrowLeft has size 3.
inline constexpr std::string_view kStar = "\u2605";         // ★
inline constexpr std::string_view kStarOutline = "\u2606";  // ☆
inline constexpr std::string_view kGear = "\u2699";         // ⚙
inline constexpr std::string_view kMusic = "\u266A";        // ♪
inline constexpr std::string_view kCheck = "\u2714";        // ✔
inline constexpr std::string_view kCross = "\u2716";        // ✖
// Two code points side by side make this one icon, so its size is 6 bytes and it takes two glyph
// lookups and two advances. Code that measures or checks icons must walk the whole string rather
// than stop after the first code point.
inline constexpr std::string_view kPause = "\u275A\u275A";  // ❚❚ (the pause sign U+23F8 is missing)
inline constexpr std::string_view kPlay = "\u25B6";         // ▶
inline constexpr std::string_view kBack = "\u25C0";         // ◀
inline constexpr std::string_view kArrowLeft = "\u2190";    // ←
inline constexpr std::string_view kArrowRight = "\u2192";   // →
inline constexpr std::string_view kArrowUp = "\u2191";      // ↑
inline constexpr std::string_view kArrowDown = "\u2193";    // ↓
inline constexpr std::string_view kRestart = "\u21BB";      // ↻
inline constexpr std::string_view kHome = "\u2302";         // ⌂
inline constexpr std::string_view kWarning = "\u26A0";      // ⚠
inline constexpr std::string_view kHeart = "\u2665";        // ♥
inline constexpr std::string_view kLightning = "\u26A1";    // ⚡
inline constexpr std::string_view kMenu = "\u2630";         // ☰
inline constexpr std::string_view kInfo = "\u2139";         // ℹ
inline constexpr std::string_view kFlag = "\u2691";         // ⚑
inline constexpr std::string_view kCoin = "\u25CF";         // ●
inline constexpr std::string_view kTriangleUp = "\u25B2";   // ▲
inline constexpr std::string_view kTriangleDown = "\u25BC"; // ▼

// The array's length, 24 now, is deduced from the initialisers. A new icon has to be added here by
// hand, or loops over kAll will miss it.
inline constexpr std::array kAll = {kStar, kStarOutline, kGear, kMusic, kCheck, kCross, kPause,
                                    kPlay, kBack, kArrowLeft, kArrowRight, kArrowUp, kArrowDown,
                                    kRestart, kHome, kWarning, kHeart, kLightning, kMenu, kInfo,
                                    kFlag, kCoin, kTriangleUp, kTriangleDown};

}  // namespace engine::gfx::icons
