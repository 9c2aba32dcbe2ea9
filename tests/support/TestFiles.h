#pragma once
// Files a test lays out for the code under test: whole files, and JPEGs that
// lie about their size.
#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole file at `path`; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// The JPEG with its frame header's width and height replaced; the rest (scan
// data, end marker) is left as it was.
QByteArray withClaimedSize(QByteArray jpeg, quint16 width, quint16 height);
