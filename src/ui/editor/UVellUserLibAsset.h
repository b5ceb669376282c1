#pragma once
// A user component library as the canvas sees it: a place that takes named
// entries of packed components with a small picture. The library panel and
// its storage own the real libraries; the canvas only adds to one.
#include <QImage>
#include <QString>

// One library entry: the components as library data (a "ComponentLib"
// sheet) and a thumbnail that fits 100 by 100.
struct TVellUserLibComAssetEntry {
    QString Name;
    QString Source;
    QImage Thumb;
};

class TVellUserLibAsset {
public:
    virtual ~TVellUserLibAsset() = default;
    // Stores the entry. Raises EFileNotFoundError when a file the entry
    // needs is gone, and another exception for any other failure.
    virtual void Add(const TVellUserLibComAssetEntry& entry) = 0;
};
