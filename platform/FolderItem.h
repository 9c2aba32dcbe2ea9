#pragma once
// An item in the file system, named by its path: a file or folder that may
// or may not exist. A cheap value; nothing is opened until asked.
#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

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
    // holds more than picturefile::kMaxFileBytes. Takes memory for what the
    // file holds, not for the limit.
    std::optional<QByteArray> Contents() const;

    // The file read as a picture, or an empty reference when it is not a
    // readable picture: missing, a folder, not a regular file, unreadable,
    // too large, or what picturefile::decode refuses (platform/picturefile/
    // Decode.h says what is read and how; Limits.h holds the limits). The
    // content decides the format, whatever the file's name.
    PictureRef OpenAsPicture() const;

private:
    QString path_;
};

} // namespace platform
