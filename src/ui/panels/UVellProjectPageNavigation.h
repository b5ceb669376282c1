#pragma once
// The back and forward history of the pages opened in the editor: two
// bounded stacks of page IDs, newest last. It holds IDs only.
#include <QString>
#include <QStringList>

class TPageNavigation {
public:
    static constexpr int MaxEntries = 50;

    bool CanNext() const { return !FNextPageList.isEmpty(); }
    bool CanPrevious() const { return !FPreviousPageList.isEmpty(); }
    // The newest entry, taken off its list; empty when the list is empty.
    QString GetNextPageID();
    QString GetPreviousPageID();
    void SetLastOpenPage(const QString& id);
    void SetNextOpenPage(const QString& id);
    // Newest first; only the newest match unless isRemoveAll.
    void RemoveNextPage(const QString& id, bool isRemoveAll);
    void RemovePreviousPage(const QString& id, bool isRemoveAll);
    void RemovePage(const QString& id);

    const QStringList& NextPageList() const { return FNextPageList; }
    const QStringList& PreviousPageList() const { return FPreviousPageList; }

private:
    static void Push(QStringList& list, const QString& id);
    static void Remove(QStringList& list, const QString& id, bool isRemoveAll);

    QStringList FNextPageList;
    QStringList FPreviousPageList;
};
