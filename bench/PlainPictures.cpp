#include "PlainPictures.h"

#include "platform/core/Utf8.h"

#include <QCoreApplication>
#include <QImage>

const QPixmap& PlainPictures::pixmap(std::string_view name) {
    const QString key = platform::qs(name);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // Decoded through QImage: QPixmap::load would answer from Qt's global
        // pixmap cache and decode nothing after the first time.
        const QImage image(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../Resources/") + key + QStringLiteral(".jpg"));
        it = cache_.insert(key, QPixmap::fromImage(image));
    }
    return *it;
}
