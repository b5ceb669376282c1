#pragma once
// Clone batches: pages copied together keep linking to each other. While a
// batch is open every page or master clone is recorded; when the outermost
// batch closes, links in the clones that pointed at a cloned page are
// re-pointed to its clone.
#include <QHash>
#include <QString>
#include <QStringList>

class TVellAbstractDocument;
class TVellAbstractPage;

class TVellCloneNodeHubs {
public:
    explicit TVellCloneNodeHubs(TVellAbstractDocument* document) : FDocument(document) {}

    void BeforeClone();
    void AfterClone();
    bool IsInBatch() const { return FReferenceCount > 0; }
    // A later record for the same old ID replaces the earlier; each clone is
    // registered once.
    void RegisterClone(const QString& oldID, TVellAbstractPage* clone);
    QString NewIDOf(const QString& oldID) const { return FIdDictionary.value(oldID); }

private:
    void ResetNewPageID();
    void Reset();

    TVellAbstractDocument* FDocument;
    int FReferenceCount = 0;
    // The clones by ID, found again in the tree when the batch closes, so
    // a clone dropped before that is skipped rather than touched.
    QStringList FCloneNewItems;
    QHash<QString, QString> FIdDictionary;
};
