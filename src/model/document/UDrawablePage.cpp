/*
 * Tests a page by loading its content, then follows the master IDs it refers to, depth first. The
 * first content that fails to load ends the walk with an exception.
 */
#include "model/document/UDrawablePage.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPageDocument.h"

#include <QSet>
#include <QString>

namespace {

// Each master once: masters may show one another in a circle.
void CheckWithMasters(TVellAbstractPage& page, QSet<QString>& checked)
{
    TVellAbstractPageDocument* content = nullptr;
    try {
        content = page.AbstractPageDocument();
    } catch (const EPlainError& e) {
        // The recursive call below is outside this try, so a master's error keeps the master's own
        // title.
        throw EKarvexError(QStringLiteral("\"%1\" cannot be read: %2").arg(page.Title(), e.Message()));
    }
    const auto* drawn = dynamic_cast<const TVellPageDocument*>(content);
    const auto* document = dynamic_cast<const TVellAbstractDocument*>(page.Document());
    if (!drawn || !document)
        return;
    for (const QString& id : drawn->GetAllRefMasterID()) {
        TVellMasterPage* master = document->FindMasterByID(id);
        if (!master || checked.contains(id))
            continue;
        // Marked before descending: if A shows B and B shows A, B finds A already checked and the
        // walk ends.
        checked.insert(id);
        CheckWithMasters(*master, checked);
    }
}

} // namespace

void DrawablePage::Check(TVellAbstractPage& page)
{
    QSet<QString> checked{page.ID()};
    CheckWithMasters(page, checked);
}
