#include "PlainPictures.h"

#include "platform/core/Utf8.h"

#include <QCoreApplication>
#include <QImage>

PlainPictures& PlainPictures::kept() {
    // Never destroyed, like the game's pictures: no pixmap outlives the
    // application object.
    static auto* pictures = new PlainPictures;
    return *pictures;
}

const QPixmap& PlainPictures::pixmap(std::string_view name) {
    const QString key = platform::qs(name);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // Decoded through QImage: QPixmap::load would answer from Qt's global
        // pixmap cache and decode nothing after the first time. The image is
        // handed over, not copied, as the game's picture keeps its image.
        it = cache_.insert(key, QPixmap::fromImage(QImage(QCoreApplication::applicationDirPath() +
                                                          QStringLiteral("/../Resources/") + key +
                                                          QStringLiteral(".jpg"))));
    }
    return *it;
}
