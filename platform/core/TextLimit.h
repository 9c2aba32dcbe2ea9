#pragma once
// The most characters a text field or text area holds, whatever its
// LimitText: a longer LimitText, or none (0), gives the ceiling. Full to the
// ceiling, each control costs a few megabytes and answers every key within a
// fraction of a second.
#include <QStringView>
#include <cstdint>

namespace platform {

// A one-line field.
inline constexpr std::int32_t kTextCeiling = 100'000;
// An area wraps its lines, and Qt lays out a run without a break point
// (digits, say) in a time that grows with the square of its length: a key
// in an area holding 100,000 digits took 1.3 to 2.5 s, at 30,000 about a
// tenth of that.
inline constexpr std::int32_t kAreaCeiling = 30'000;

// The limit a control with this LimitText keeps under this ceiling.
constexpr std::int32_t textLimitFor(std::int32_t limitText, std::int32_t ceiling = kTextCeiling) {
    return limitText > 0 && limitText < ceiling ? limitText : ceiling;
}

// How much of `text` goes in where there is room for `room` more UTF-16
// code units: all of it, or its start up to the last character that fits
// whole. A character beyond the Basic Multilingual Plane (an emoji, a rare
// kanji) takes two code units, a surrogate pair, and half of one is no
// character at all: shown as a box, copied out as "?". Every cut at a
// control's limit goes through here, whatever brought the text.
constexpr qsizetype fittingLength(QStringView text, qsizetype room) {
    if (text.size() <= room)
        return text.size();
    if (room <= 0)
        return 0;
    return text[room - 1].isHighSurrogate() ? room - 1 : room;
}

} // namespace platform
