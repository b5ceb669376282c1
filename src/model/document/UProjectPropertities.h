#pragma once
// Page properties (size, background colour, text size and font family)
// applied to the page being edited or to every page of the project, where
// they also become the project's defaults for new pages.
#include "model/components/core/UVellTypes.h"

#include <QStringList>

class TProjectManager;
class TVellPage;

class TProjectPropertities {
public:
    explicit TProjectPropertities(TProjectManager& manager) : FManager(manager) {}

    // Whether anything was applied: nothing is when no property is chosen or
    // every value equals the project's default already. A team project
    // leaves the pages that another member holds, and deleted ones, alone.
    bool SetPagePropertites(const TPageProperties& pagePropertites, bool isApplyAllPages, TPageProps applyProps);
    // The titles, quoted, of the pages the last change to every page could
    // not read: they stay exactly as stored while the others change.
    const QStringList& LeftOut() const { return FLeftOut; }

private:
    bool IsProjectDefault(const TPageProperties& properties) const;
    QList<TVellPage*> PagesToChange(TVellPage* openPage, bool isApplyAllPages) const;
    static void ApplyToPage(TVellPage& page, const TPageProperties& properties, TPageProps applyProps,
                            bool isApplyAllPages);
    void ApplyToReadablePage(TVellPage& page, const TPageProperties& properties, TPageProps applyProps);
    void StoreAsProjectDefaults(const TPageProperties& properties, TPageProps applyProps);

    TProjectManager& FManager;
    QStringList FLeftOut;
};
