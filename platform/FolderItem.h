#pragma once
// An item in the file system, named by its path: a file or folder that may
// or may not exist. A cheap value; nothing is opened until asked.
#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class FolderItem {
public:
    explicit FolderItem(QString path);

    // The path this item stands for, as given (cleaned of "." and "//").
    const QString& Path() const { return path_; }

    // The item called `name` inside this folder. It is an item even when no
    // such file exists; ask Exists(). `name` is one file name, not a path.
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool IsFolder() const;

    // The file's bytes, or nothing when it is not a regular readable file or
    // holds more than kMaxFileBytes. Takes memory for what the file holds,
    // not for the limit.
    std::optional<QByteArray> Contents() const;

    // The file read as a picture, or an empty reference when it is not a
    // readable picture: missing, a folder, not a regular file, unreadable,
    // too large, of a format its extension does not name, truncated, corrupt,
    // or claiming dimensions beyond the limits below. The extension decides
    // the format (".jpg"/".jpeg": JPEG, ".png": PNG); the content is never
    // sniffed.
    PictureRef OpenAsPicture() const;

    // Limits that keep a hostile file from costing unbounded time or memory.
    static constexpr std::int64_t kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxSide = 10000;
    static constexpr std::int64_t kMaxPixelBytes = 64 * 1024 * 1024; // at 4 bytes a pixel

private:
    QString path_;
};

} // namespace platform
