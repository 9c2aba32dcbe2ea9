#include "platform/FolderItem.h"

#include "platform/picturefile/Decode.h"
#include "platform/picturefile/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

FolderItem::FolderItem(QString path) : path_(QDir::cleanPath(std::move(path))) {}

FolderItem FolderItem::Child(const QString& name) const {
    return FolderItem(path_ + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

bool FolderItem::IsFolder() const {
    return !path_.isEmpty() && QFileInfo(path_).isDir();
}

std::optional<QByteArray> FolderItem::Contents() const {
    const QFileInfo info(path_);
    // Only regular files: a folder has no content, and opening a FIFO or a
    // device could block or never end.
    if (!info.isFile() || info.size() > picturefile::kMaxFileBytes)
        return std::nullopt;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential())
        return std::nullopt;
    // Room for the measured size plus one byte, which tells whether the file
    // holds more: it may have grown since it was measured, and the system
    // reports some files (those in /proc) as empty. Then reading goes on in
    // growing steps, never past the limit plus that one byte.
    QByteArray bytes(static_cast<qsizetype>(info.size()) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
        if (used == bytes.size()) {
            if (used > picturefile::kMaxFileBytes)
                return std::nullopt;
            constexpr qsizetype kFirstStep = 64 * 1024;
            bytes.resize(static_cast<qsizetype>(
                std::min<std::int64_t>(std::max<std::int64_t>(2 * std::int64_t{used}, kFirstStep),
                                       picturefile::kMaxFileBytes + 1)));
        }
    }
    bytes.truncate(used);
    return bytes;
}

PictureRef FolderItem::OpenAsPicture() const {
    std::optional<QByteArray> contents = Contents();
    if (!contents)
        return nullptr;
    QImage image = picturefile::decode(std::move(*contents));
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}

} // namespace platform
