/*
 * Adds page IDs at the end of a list and takes them from the same end, so the latest comes back
 * first. Taking an ID from one list adds nothing to the other: a caller that steps back must
 * itself push the page it leaves.
 */
#include "ui/panels/UVellProjectPageNavigation.h"

QString TPageNavigation::GetNextPageID()
{
    return FNextPageList.isEmpty() ? QString() : FNextPageList.takeLast();
}

QString TPageNavigation::GetPreviousPageID()
{
    return FPreviousPageList.isEmpty() ? QString() : FPreviousPageList.takeLast();
}

void TPageNavigation::SetLastOpenPage(const QString& id)
{
    Push(FPreviousPageList, id);
}

void TPageNavigation::SetNextOpenPage(const QString& id)
{
    Push(FNextPageList, id);
}

void TPageNavigation::RemoveNextPage(const QString& id, bool isRemoveAll)
{
    Remove(FNextPageList, id, isRemoveAll);
}

void TPageNavigation::RemovePreviousPage(const QString& id, bool isRemoveAll)
{
    Remove(FPreviousPageList, id, isRemoveAll);
}

void TPageNavigation::RemovePage(const QString& id)
{
    RemoveNextPage(id, true);
    RemovePreviousPage(id, true);
}

void TPageNavigation::Push(QStringList& list, const QString& id)
{
    list.append(id);
    // The 51st entry pushes out the oldest, at the front.
    if (list.size() > MaxEntries)
        list.removeFirst();
}

void TPageNavigation::Remove(QStringList& list, const QString& id, bool isRemoveAll)
{
    // Runs backwards, so a removal shifts only entries already checked.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i) != id)
            continue;
        list.removeAt(i);
        if (!isRemoveAll)
            return;
    }
}
