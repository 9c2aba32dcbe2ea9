#pragma once
// Text conventions shared by the controls and the message box: alignment
// codes of the property lists, and carriage-return line breaks.
#include <QString>
#include <Qt>
#include <cstdint>

namespace platform {

// Alignment code 0 left, 1 centre, 2 right; anything else reads as left.
inline Qt::Alignment horizontalAlignment(std::int32_t code) {
    switch (code) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Texts break lines with a carriage return; Qt's widgets with a line feed.
inline QString withLineFeeds(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace platform
