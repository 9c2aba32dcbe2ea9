#pragma once
// Text from the game's tables, which hold UTF-8, as a QString.
#include <QString>
#include <string_view>

namespace platform {

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace platform
