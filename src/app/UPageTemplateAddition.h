#pragma once
// The pages of a page template added to the open project as one step of the
// document's history: undo takes the pages away with the masters they
// brought (and so their pictures), redo adds them again.
#include "model/document/UVellAbstractNode.h"
#include "model/history/TProjectStep.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TProjectManager;
class TVellAbstractDocument;

class TPageTemplateAddition : public TProjectStep {
public:
    // Imports the file under the tree's selection and, when pages were
    // added, makes that the project's newest step. False when nothing was
    // added (refused or failed; the user has been told).
    static bool Run(TProjectManager& manager, const QString& file);

    TPageTemplateAddition(TProjectManager& manager, TVellAbstractNode& target, const TVellNodeList& added,
                          const TVellNodeList& masters);

    bool Undo() override;
    bool Redo() override;

private:
    TVellAbstractNode* Target(TVellAbstractDocument& document) const;
    // The added nodes and masters as recorded, or false when any of them
    // moved, went or is in the trash: then the step no longer fits.
    bool FindAdded(TVellAbstractDocument& document, TVellAbstractNode& target, TVellNodeList& nodes,
                   TVellNodeList& masters) const;
    void Remember(const TVellNodeList& added, const TVellNodeList& masters);

    TProjectManager& FManager;
    QString FTargetID;
    QStringList FNodeIDs;
    QStringList FMasterIDs;
    // What undo took away, as a fragment archive: the pages with their
    // contents and pictures, and the masters they place.
    QByteArray FFragment;
};
