#pragma once
// The file an icon's "URL" names. Icons keep their picture in a file so the
// canvas and the exports can load it by path, and the path is saved with the
// icon. The file therefore goes into the projects' image cache under its
// content key: saving a page carries it into the project like any picture,
// and the saved page names it by that key instead of a path into this
// program's temporary folder, which is gone after the next start.
#include <QByteArray>
#include <QString>

// Writes bytes (once; the name is their digest) and gives the path, or an
// empty text when the file cannot be written.
QString StoreIconAssetFile(const QByteArray& bytes, const QString& suffix);
