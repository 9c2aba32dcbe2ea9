#include "PlainPictures.h"

#include "platform/core/Utf8.h"
#include "platform/picturefile/Limits.h"

#include <QCoreApplication>
#include <QImageReader>

PlainPictures& PlainPictures::kept() {
    // Never destroyed, like the game's pictures: no pixmap outlives the
    // application object.
    static auto* pictures = new PlainPictures;
    return *pictures;
}

QImage PlainPictures::read(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int side = platform::picturefile::kMaxPictureSide;
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}

const QPixmap& PlainPictures::pixmap(std::string_view name) {
    const QString key = platform::qs(name);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // Decoded through QImageReader: QPixmap::load would answer from Qt's
        // global pixmap cache and decode nothing after the first time. The
        // image is handed over, not copied, as the game's picture keeps its
        // image.
        it = cache_.insert(key, QPixmap::fromImage(read(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/../Resources/") + key +
                                                        QStringLiteral(".jpg"))));
    }
    return *it;
}
