#pragma once
// What a project's stored files cost against its owner's upload quota.
// Files are stored once by digest, but every name the current state gives
// them costs their full size: otherwise one stored file named a thousand
// times would cost once while every preview, archive and download of the
// state unpacks it a thousand times. Files only older versions still hold
// cost their size once.
#include <QMap>
#include <QString>

#include <map>

namespace PlvService {

class TStorageCost {
public:
    // names: the current state (entry name -> digest); sizes: the bytes of
    // every stored file by digest. A name whose file is unknown costs nothing.
    static qint64 Of(const QMap<QString, QString>& names, const std::map<QString, qint64>& sizes);
};

} // namespace PlvService
