#pragma once
// The twelve pictures for the plain-Qt baseline: read from the same
// Resources folder as the game's, decoded once and kept, as the game's
// picture items keep theirs.
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <string_view>

class PlainPictures {
public:
    // The pictures of the whole run, decoded by the warm-up build before any
    // figure is taken, as the game's picture items are by its warm-up build.
    static PlainPictures& kept();

    // The picture of that item name ("isyuto"), decoded on first use; a null
    // pixmap when the file cannot be read.
    const QPixmap& pixmap(std::string_view name);
    // Forget every decoded picture, so the next build decodes them again.
    void reset() { cache_.clear(); }

    // The file decoded as an image viewer would show it at the size the game
    // keeps: orientation applied, a picture larger than 1024 a side asked
    // for at the reduced size (picturefile::kMaxPictureSide), no limits.
    static QImage read(const QString& path);

private:
    QHash<QString, QPixmap> cache_;
};
