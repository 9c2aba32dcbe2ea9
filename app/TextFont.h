#pragma once
// The font families of the game's texts: each has both their Japanese and
// their Latin letters, in order of preference: fontconfig's own choice for
// Japanese on Debian (fonts-noto-cjk), then the same design under its other
// name. The benchmarks' plain-Qt programs use the same list, so that both
// sides of a comparison draw with the same font.
#include <QStringView>
#include <array>

namespace app {

inline constexpr std::array<QStringView, 2> kTextFontFamilies = {
    u"Noto Sans CJK JP",
    u"Source Han Sans JP",
};

} // namespace app
