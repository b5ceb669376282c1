#pragma once
// Puts a picture into the document's image cache folder, named by its
// content ("<MD5>.<suffix>"). Only files there become picture entries of a
// project when it is saved (a path anywhere else, as a crafted page may
// hold, is never read into the archive), so every picture the program
// itself places on a page is kept here first: picked, pasted, auto-filled,
// taken from a library or made by the upgrade of an older page.
#include <QByteArray>
#include <QString>

class TImageCacheStore {
public:
    // "<MD5 of the bytes in upper case>.<suffix>": the key of the picture.
    static QString PictureKey(const QByteArray& bytes, const QString& suffix);
    // Writes the bytes through a temporary file as the key's cache file;
    // the path, or empty with the reason in error (in the current language,
    // fit to follow "could not be kept: "). created, when given, tells
    // whether the file was written now rather than found kept already.
    static QString Keep(const QByteArray& bytes, const QString& suffix, QString* error = nullptr,
                        bool* created = nullptr);
    // A copy of the file, under the suffix of its name; empty when it cannot
    // be read or kept (logged).
    static QString KeepFile(const QString& fileName);
};
