#pragma once
// The undo histories of one document, one for each page edited since it was
// opened. The document holds them: its save marks every history saved, and
// a history lives as long as the document, whichever canvas shows the page.
#include "model/document/UDocumentHistoriesIntf.h"
#include "model/history/TUndoPage.h"

#include <QString>

#include <memory>
#include <vector>

class TVellAbstractDocument;

class TPageHistories : public IDocumentHistories {
public:
    // The histories the document holds, attached to it on first use.
    static TPageHistories& Of(TVellAbstractDocument& document);

    // The page's history, made empty on first use.
    TUndoPage& PageHistory(const QString& pageID);
    // Null when the page has none.
    TUndoPage* FindPageHistory(const QString& pageID) const;
    void MarkAllSaved() override;

private:
    // Ordered by first use, so that walking the histories repeats.
    std::vector<std::unique_ptr<TUndoPage>> FPages;
};
