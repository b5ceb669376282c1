#pragma once
// A command that records whole components: each entry keeps the component's
// element compressed, so that a long history of deletions stays small.
#include "model/history/TCommandBase.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TComponentCommandBase : public TCommandBase {
public:
    struct TComEntry {
        QString CtrlName;
        QString GroupPath;
        QString ControlID;
        // The element wrapped in "VellAsset", as UTF-16LE text in one zlib
        // stream; empty when no XML was given.
        QByteArray Source;
        int ZOrder = 0;
    };

    int Count() const override { return int(FList.size()); }
    const QList<TComEntry>& Entries() const { return FList; }

    // Adds nothing for null com. With XML, entries stay sorted by ascending
    // z-order (equal ones in the order added); raises EConvertError when the
    // element has no numeric "zOrder".
    virtual void AddComponent(TVellComponent* com, const QString& content);
    // The same for a component known only by its record, such as one that
    // is already gone: its type comes from the element.
    void AddRecord(const QString& groupPath, const QString& controlID, const QString& content);

    // The component's own element ("control") as text.
    static QString ComElementXml(TVellComponent& com);
    // The "VellAsset" text compressed, and back; raises on corrupt data.
    static QByteArray Pack(const QString& text);
    static QString Unpack(const QByteArray& source);
    // The "control" element of an entry's source, as a "controls" list the
    // groups can build components from.
    static QString EntryControlsXml(const TComEntry& entry);

protected:
    void AddEntry(TComEntry entry, const QString& content);

    QList<TComEntry> FList;
};
