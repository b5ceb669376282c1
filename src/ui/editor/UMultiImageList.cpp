/*
 * Keeps the tiles and the marked index in step while pictures are loaded, added, removed and
 * reordered. SetImages keeps a tile even if its picture is null, whereas AddFiles takes only
 * pictures that decode. Each change to the order or the count adjusts the index as well, which is
 * -1 for an empty list.
 */
#include "ui/editor/UMultiImageList.h"

#include "base/utils/USysUtils.h"

#include <QImageReader>

#include <algorithm>

QImage TMultiImageList::ReadPicture(const QString& path)
{
    const int type = DetectImageFileType(path);
    if (type != iftPng && type != iftJpeg)
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways is shown upright.
    reader.setAutoTransform(true);
    return reader.read();
}

void TMultiImageList::SetImages(const QStringList& paths, int itemIndex)
{
    FTiles.clear();
    for (const QString& path : paths) {
        if (IsFull())
            break;
        FTiles.append({path, ReadPicture(path), false});
    }
    FItemIndex = -1;
    SetItemIndex(itemIndex);
}

TMultiImageList::TAddReport TMultiImageList::AddFiles(const QStringList& files)
{
    TAddReport report;
    for (const QString& file : files) {
        if (IsFull()) {
            report.LimitReached = true;
            break;
        }
        QImage picture = ReadPicture(file);
        if (picture.isNull()) {
            report.Unreadable << file;
            continue;
        }
        FTiles.append({file, std::move(picture), true});
        ++report.Added;
    }
    if (report.Added > 0)
        FItemIndex = Count() - 1;
    return report;
}

void TMultiImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FTiles.removeAt(index);
    if (index < FItemIndex)
        --FItemIndex;
    // With three pictures and the last marked, deleting index 2 gives min(2, 1) = 1. Deleting the
    // only picture gives -1.
    FItemIndex = std::min(FItemIndex, Count() - 1);
    if (FItemIndex < 0 && Count() > 0)
        FItemIndex = 0;
}

bool TMultiImageList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return false;
    // Pictures between the two places shift by one, and the mark with them: with mark 2, moving 0
    // to 3 makes it 1, and moving 3 to 0 makes it 3.
    FTiles.move(from, to);
    if (FItemIndex == from)
        FItemIndex = to;
    else if (from < FItemIndex && to >= FItemIndex)
        --FItemIndex;
    else if (from > FItemIndex && to <= FItemIndex)
        ++FItemIndex;
    return true;
}

void TMultiImageList::SetItemIndex(int index)
{
    // Handled apart because std::clamp must not be given an upper bound below the lower one.
    if (Count() == 0)
        FItemIndex = -1;
    else
        FItemIndex = std::clamp(index, 0, Count() - 1);
}

