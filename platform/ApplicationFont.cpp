#include "platform/ApplicationFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace platform {

QString UseApplicationFontFamily(std::span<const QStringView> families) {
    // The installed families by their own names: hasFamily() would also
    // resolve each name as an alias, a fontconfig substitution per name.
    const QStringList installed = QFontDatabase::families();
    for (QStringView family : families) {
        if (!installed.contains(family))
            continue;
        QFont font = QApplication::font();
        font.setFamilies({family.toString()});
        QApplication::setFont(font);
        return family.toString();
    }
    return {};
}

} // namespace platform
