#pragma once
// The undo histories of one document, one for each page edited since it was
// opened. The document holds them: its save marks every history saved, and
// a history lives as long as the document, whichever canvas shows the page.
#include "model/document/UDocumentHistoriesIntf.h"
#include "model/history/TProjectStep.h"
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

    // The project step just made becomes the newest step, ready to undo.
    void SetProjectStep(std::unique_ptr<TProjectStep> step);
    // Whether undo (or redo) takes the project step next.
    bool ProjectStepIsNext(bool undo) const { return FProjectStep && FProjectStepUndone != undo; }
    // Runs it; false (and the step is gone) when it could not.
    bool RunProjectStep(bool undo);
    // A page's history took or ran a step: the project step is no longer
    // the newest, and undoing it later would skip what came after.
    void DropProjectStep() { FProjectStep.reset(); }

private:
    // Ordered by first use, so that walking the histories repeats.
    std::vector<std::unique_ptr<TUndoPage>> FPages;
    std::unique_ptr<TProjectStep> FProjectStep;
    bool FProjectStepUndone = false;
};
