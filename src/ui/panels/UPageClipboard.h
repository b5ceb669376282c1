#pragma once
// What a copy of pages leaves for other projects: the copied pages, with the
// masters and images they use, as a fragment archive in memory. The tree
// that copied them pastes its own items; any other tree (another project,
// or the same project opened again) pastes from the archive. One per
// program; a cut never leaves its project.
#include <QByteArray>

class TPageClipboard {
public:
    static TPageClipboard& Instance();

    // Each project tree draws its own number, so a tree made where a freed
    // one stood is not taken for it.
    static quint64 NewOwnerSerial();

    void Hold(quint64 ownerSerial, QByteArray fragment);
    void Clear();
    // An archive copied in another tree than this one.
    bool HasForeignFor(quint64 ownerSerial) const { return !FFragment.isEmpty() && FOwnerSerial != ownerSerial; }
    const QByteArray& Fragment() const { return FFragment; }

private:
    quint64 FOwnerSerial = 0;
    QByteArray FFragment;
};
