/*
 * Applies a set of page style values either to the page open in the editor or to the pages of the
 * whole project. SetPagePropertites drives the work: it rejects requests with nothing to do, picks
 * the pages, changes each one through ApplyToPage and marks the project as changed. A project-wide
 * run also takes a backup first, skips pages that fail with EPlainError and ends by storing the
 * values as project defaults. The editor's page is saved before and reloaded after the change by a
 * scope object, so its lifetime must enclose all the page work.
 */
#include "model/document/UProjectPropertities.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

namespace {

// The page in the editor is written into the document before the change and
// loaded again afterwards, on every way out.
class TEditedPageScope {
public:
    TEditedPageScope(TProjectManager& manager, TVellPage* page) : FManager(manager), FPage(page)
    {
        FManager.Events()->DoProjectPageChangeEvent(FPage, TPageChangeMode::PmOnlySave);
    }
    ~TEditedPageScope() { FManager.Events()->DoProjectPageChangeEvent(FPage, TPageChangeMode::PmReload); }

private:
    TProjectManager& FManager;
    TVellPage* FPage;
};

} // namespace

bool TProjectPropertities::SetPagePropertites(const TPageProperties& pagePropertites, bool isApplyAllPages,
                                              TPageProps applyProps)
{
    // The null check must come before IsProjectDefault, which dereferences the document unchecked.
    // Returning here leaves FLeftOut from the previous run in place.
    TVellDocument* document = FManager.VellDocument();
    if (applyProps.IsEmpty() || !document || IsProjectDefault(pagePropertites))
        return false;
    TVellPage* openPage = FManager.Display() ? FManager.Display()->GetCurrentOpenPage() : nullptr;
    // Built before the backup, so that the editor's pending edits are in the document first. Its
    // destructor runs after NoteProjectChange, or while an exception leaves the method.
    TEditedPageScope editing(FManager, openPage);
    // Changing every page is worth a way back; the backup is taken before
    // the first page changes.
    if (isApplyAllPages && FManager.BackupManager())
        FManager.BackupManager()->BackupBeforeAdjustment();
    FLeftOut.clear();
    for (TVellPage* page : PagesToChange(openPage, isApplyAllPages)) {
        if (isApplyAllPages)
            ApplyToReadablePage(*page, pagePropertites, applyProps);
        else
            ApplyToPage(*page, pagePropertites, applyProps, false);
    }
    // Runs even if some pages were left out, but not if an exception other than EPlainError
    // escapes the loop.
    if (isApplyAllPages)
        StoreAsProjectDefaults(pagePropertites, applyProps);
    document->NoteProjectChange();
    return true;
}

bool TProjectPropertities::IsProjectDefault(const TPageProperties& properties) const
{
    const TVellProjectParams& params = FManager.VellDocument()->ProjectParam().Params;
    // All four values are compared, whichever ones applyProps selects. An empty font family counts
    // as a match: with equal colour, page size and font size, the result is true and the caller
    // changes nothing.
    return properties.BackgroundColor == params.FBackgroundColor && properties.PageSize == params.FDefaultPageSize
        && properties.FontSize == params.FDefaultFontSize
        && (properties.FontFamily.isEmpty() || properties.FontFamily == params.FDefaultFontFamily);
}

QList<TVellPage*> TProjectPropertities::PagesToChange(TVellPage* openPage, bool isApplyAllPages) const
{
    if (!isApplyAllPages)
        return openPage ? QList<TVellPage*>{openPage} : QList<TVellPage*>{};
    const bool isTeam = FManager.IsTeamProject();
    QList<TVellPage*> pages;
    for (TVellAbstractNode* node :
         FManager.VellDocument()->MainModule()->GetAllNodes(false, {TNodeDataType::ndtPageData})) {
        // In a team project, a page is taken only if IsLockedEditor is true and neither it nor a
        // parent is deleted.
        if (isTeam && (node->IsDeleted() || node->IsParentDeleted() || !node->IsLockedEditor()))
            continue;
        // The cast is unchecked and relies on the ndtPageData filter above.
        pages << static_cast<TVellPage*>(node);
    }
    return pages;
}

void TProjectPropertities::ApplyToPage(TVellPage& page, const TPageProperties& properties, TPageProps applyProps,
                                       bool isApplyAllPages)
{
    // Only selected properties are written: with just FontSize selected and a value of 14, the
    // page gets size 14 and keeps its colour, font family and page size.
    TVellAbstractDocument::ApplyPageSettings(page, [&](TVellPageDocument& content) {
        if (applyProps.Contains(TPageProp::PageSize)) {
            content.SetPageSize(properties.PageSize);
            if (isApplyAllPages)
                content.SetDefaultPageSize(properties.PageSize);
        }
        if (applyProps.Contains(TPageProp::PageColor))
            content.SetBackgroundColor(properties.BackgroundColor);
        if (applyProps.Contains(TPageProp::FontSize))
            content.SetFontSize(properties.FontSize);
        if (applyProps.Contains(TPageProp::FontFamily))
            content.SetFontFamily(properties.FontFamily);
    });
}

// A page whose stored content cannot be read must not stop the change half
// way through the project: it stays as stored, and the user is told.
void TProjectPropertities::ApplyToReadablePage(TVellPage& page, const TPageProperties& properties,
                                               TPageProps applyProps)
{
    try {
        // Other exception types pass through and end the whole run.
        ApplyToPage(page, properties, applyProps, true);
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Warn("Page style not applied to " + page.ID() + ": " + e.Message());
        FLeftOut << QStringLiteral("\"%1\"").arg(page.Title());
    }
}

void TProjectPropertities::StoreAsProjectDefaults(const TPageProperties& properties, TPageProps applyProps)
{
    // Must be a reference, since the assignments below have to reach the document's own
    // parameters.
    TVellProjectParams& params = FManager.VellDocument()->ProjectParam().Params;
    if (applyProps.Contains(TPageProp::PageColor))
        params.FBackgroundColor = properties.BackgroundColor;
    if (applyProps.Contains(TPageProp::FontSize))
        params.FDefaultFontSize = properties.FontSize;
    if (applyProps.Contains(TPageProp::PageSize))
        params.FDefaultPageSize = properties.PageSize;
    if (applyProps.Contains(TPageProp::FontFamily))
        params.FDefaultFontFamily = properties.FontFamily;
}
