#pragma once
// The application's font family. Qt draws a letter its font lacks with a
// fallback font that it searches for once per script and font; a program
// whose texts mix scripts saves those searches, and loading a second font,
// by choosing one family that has all its letters.
#include <QString>
#include <QStringView>
#include <span>

namespace platform {

// Gives the application's font the first of the families that is installed,
// keeping its size and style. Returns the family chosen, or an empty string
// when none is installed: the font then stays as it was.
QString UseApplicationFontFamily(std::span<const QStringView> families);

} // namespace platform
