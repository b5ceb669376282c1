/*
 * Keeps one fragment with the serial of the tree that copied it; serials start at 1, so 0 stands
 * for no owner.
 */
#include "ui/panels/UPageClipboard.h"

TPageClipboard& TPageClipboard::Instance()
{
    static TPageClipboard clipboard;
    return clipboard;
}

quint64 TPageClipboard::NewOwnerSerial()
{
    static quint64 last = 0;
    return ++last;
}

void TPageClipboard::Hold(quint64 ownerSerial, QByteArray fragment)
{
    FOwnerSerial = ownerSerial;
    FFragment = std::move(fragment);
}

void TPageClipboard::Clear()
{
    FOwnerSerial = 0;
    FFragment.clear();
}
