#pragma once
// The pictures of an image carousel while the user chooses them: an ordered
// list of at most eight, one of them marked as the picture to show. Pictures
// the carousel already holds keep their paths even when they cannot be shown
// now, so that taking the list back loses nothing; files the user adds must
// be PNG or JPEG by their content and decode, or they are refused.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct TMultiImageTile {
    QString Path;
    // Null when the file cannot be shown (only for pictures already held).
    QImage Picture;
    // Chosen in this session: still to be copied into the document.
    bool IsNew = false;
};

class TMultiImageList {
public:
    static constexpr int MaxCount = 8;

    struct TAddReport {
        int Added = 0;
        // Some files were left out because the list was full.
        bool LimitReached = false;
        // Files that are no PNG or JPEG picture, or do not decode.
        QStringList Unreadable;
    };

    // The pictures held so far; itemIndex is clamped to the list (-1 when
    // it is empty). Paths beyond the limit are dropped.
    void SetImages(const QStringList& paths, int itemIndex);
    // Adds the files in order until the list is full; the last picture
    // added becomes the marked one.
    TAddReport AddFiles(const QStringList& files);
    // Removes a picture; the mark stays on its picture, or on the one now
    // at its place (the new last when the last was removed).
    void Delete(int index);
    // Puts the picture at from to position to; the mark follows its picture.
    bool Move(int from, int to);

    int Count() const { return int(FTiles.size()); }
    bool IsFull() const { return Count() >= MaxCount; }
    const TMultiImageTile& Tile(int index) const { return FTiles.at(index); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);

    // PNG or JPEG by the file's first bytes, decoded; a null image otherwise.
    static QImage ReadPicture(const QString& path);

private:
    QList<TMultiImageTile> FTiles;
    int FItemIndex = -1;
};
