#pragma once
// The most characters a text field or text area holds. A text of this length
// keeps a field within a few megabytes and every action on it quick; a longer
// LimitText, or none (0), gives this ceiling.
#include <cstdint>

namespace platform {

inline constexpr std::int32_t kTextCeiling = 100'000;

// The limit a control with this LimitText keeps.
constexpr std::int32_t textLimitFor(std::int32_t limitText) {
    return limitText > 0 && limitText < kTextCeiling ? limitText : kTextCeiling;
}

} // namespace platform
