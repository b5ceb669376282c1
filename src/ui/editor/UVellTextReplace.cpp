/*
 * Replaces a text in two ways that share one search rule: on the canvas by walking the live
 * components, and in stored pages and masters by rewriting the encoded texts of their XML. The two
 * entry points first save the canvas into the page document, then replace on the live page, then
 * go through stored nodes, adding up the results. The live page is handled apart because its
 * components, and not its XML, hold the current texts.
 */
#include "ui/editor/UVellTextReplace.h"

#include "base/core/TextCoding.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorker.h"

#include <utility>

TVellTextReplace::TVellTextReplace(QString find, QString replaceWith)
    : FFind(std::move(find)), FReplaceWith(std::move(replaceWith))
{
}

// After a hit the search resumes behind it, so hits do not overlap: "aa" in "aaaa" is found at 0
// and 2 and counts 2, not 3.
int TVellTextReplace::CountOccurrences(const QString& text, const QString& find)
{
    // An empty find would match without moving the position on, and the loop would not end.
    if (find.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + find.size()))
        ++count;
    return count;
}

// Only ndtPageData nodes are asked for the lock; a node of another type passes at once.
bool TVellTextReplace::IsEditable(const TVellAbstractNode& node)
{
    return node.NodeDataType() != TNodeDataType::ndtPageData || node.IsLockedEditor();
}

int TVellTextReplace::ReplaceInGroup(TVellGroup& group) const
{
    int count = 0;
    for (TVellComponent* com : group.Items()) {
        if (auto* text = dynamic_cast<TVellTextComponent*>(com)) {
            const QString old = text->MultiLineText();
            const QString changed = QString(old).replace(FFind, FReplaceWith);
            // When find and replacement are equal, changed equals old, so nothing is written or
            // counted.
            if (changed != old) {
                // Counted in the old text, as the new one may contain find again: replacing "a" by
                // "aa" in "aba" is 2 replacements, though the result "aabaa" holds 4.
                count += CountOccurrences(old, FFind);
                text->SetMultiLineText(changed);
            }
        }
        // Groups and master instances hold components of their own; a
        // layer showing another page holds copies of that page's, which
        // that page's own turn replaces.
        auto* port = dynamic_cast<TVellScrollViewPort*>(com);
        if (port && port->ShowsIncludedPage())
            continue;
        if (auto* inner = dynamic_cast<TVellGroup*>(com))
            count += ReplaceInGroup(*inner);
    }
    return count;
}

// A node that may not be edited gives an empty result without setting Locked; that flag is left to
// ReplaceOnCurrentPage. Pages is 0 or 1, so summing results with += yields the number of changed
// nodes.
TTextReplaceResult TVellTextReplace::ReplaceInStoredPage(TVellAbstractPage& page) const
{
    TTextReplaceResult result;
    if (FFind.isEmpty() || !IsEditable(page))
        return result;
    // Replacing across pages is no step of any page's history.
    result.Replacements = TVellAbstractDocument::ReplaceTextInClosedPage(page, [this](pugi::xml_node controls) {
        return ReplaceInStoredControls(controls);
    });
    result.Pages = result.Replacements > 0 ? 1 : 0;
    return result;
}

// The stored text is URL-encoded, so it is decoded before the search and encoded again afterwards.
// Searching the encoded form could miss escaped characters, or hit the digits of an escape.
int TVellTextReplace::ReplaceInStoredControls(pugi::xml_node controls) const
{
    int count = 0;
    ForEachXmlElement(controls, "control", [&](pugi::xml_node control) {
        pugi::xml_node textNode = control.child("text");
        if (!textNode)
            return;
        const QString decoded = URLDecodeSafe(QString::fromUtf8(textNode.text().get()));
        if (decoded.isEmpty())
            return;
        const QString changed = QString(decoded).replace(FFind, FReplaceWith);
        // An unchanged text is not written back and keeps its stored form exactly.
        if (changed == decoded)
            return;
        count += CountOccurrences(decoded, FFind);
        textNode.text().set(URLEncodeSafe(changed).toUtf8().constData());
    });
    return count;
}

int TVellTextReplace::ReplaceInLivePage(TVellPageWorker& worker) const
{
    TVellPage* page = worker.CurrentPage();
    if (FFind.isEmpty() || !page || !worker.RootGroup() || !IsEditable(*page))
        return 0;
    // The selection is dropped before any text changes, even if nothing turns out to match.
    worker.RootGroup()->SelNone(true);
    const int count = ReplaceInGroup(*worker.RootGroup());
    if (count > 0) {
        worker.NoteUnrecordedChange();
        // The page document follows the canvas, so a save or a page switch
        // finds the new texts whatever path it takes.
        worker.Session().SavePageComsData(false);
        worker.Repaint();
    }
    return count;
}

TTextReplaceResult TVellTextReplace::ReplaceOnCurrentPage(TVellPageWorker& worker) const
{
    TTextReplaceResult result;
    TVellPage* page = worker.CurrentPage();
    if (!page)
        return result;
    // A locked page ends the run here, so its masters stay untouched as well.
    if (!IsEditable(*page)) {
        result.Locked = true;
        return result;
    }
    // ReplaceInLivePage saves only after a hit. Saving here keeps the page document current in
    // either case, and the master list below is read from that document.
    worker.Session().SavePageComsData(false);
    result.Replacements = ReplaceInLivePage(worker);
    result.Pages = result.Replacements > 0 ? 1 : 0;
    TVellAbstractDocument* document = worker.CurrentProjectDocument();
    if (!document)
        return result;
    for (const QString& masterID : page->PageDocument()->GetAllRefMasterID()) {
        // An ID without a master in the document is skipped.
        if (TVellMasterPage* master = document->FindMasterByID(masterID))
            result += ReplaceInStoredPage(*master);
    }
    return result;
}

TTextReplaceResult TVellTextReplace::ReplaceInAllPages(TVellPageWorker& worker) const
{
    TTextReplaceResult result;
    TVellPage* current = worker.CurrentPage();
    if (current) {
        worker.Session().SavePageComsData(false);
        result.Replacements = ReplaceInLivePage(worker);
        result.Pages = result.Replacements > 0 ? 1 : 0;
    }
    TVellAbstractDocument* document = worker.CurrentProjectDocument();
    if (!document)
        return result;
    // Editability is checked per node: a team project's pages need this
    // user's lock, its masters do not.
    document->TraverseAllNodes(
        [&](TVellAbstractNode* node) {
            auto* page = dynamic_cast<TVellAbstractPage*>(node);
            // The current page was replaced through its components above; a second pass could
            // replace inside its own results, turning "a" into "aa" and then "aaaa".
            if (page && node != current)
                result += ReplaceInStoredPage(*page);
        },
        {TNodeDataType::ndtPageData, TNodeDataType::ndtMasterPageData}, false);
    return result;
}
