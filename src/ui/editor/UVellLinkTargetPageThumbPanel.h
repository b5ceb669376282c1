#pragma once
// A white card with the title and the thumbnail of a link's target page,
// shown by the page worker; a click on it asks to open that page.
#include "platform/fmx/TImage.h"
#include "platform/fmx/TRectangle.h"
#include "platform/fmx/TText.h"

#include <functional>

class TVellPage;

using TSkipToTargetPageEvent =
    std::function<void(Fmx::TControl* sender, const QString& comID, const QString& targetPageID)>;

class TVellLinkTargetPageThumbPanel : public Fmx::TRectangle {
public:
    TVellLinkTargetPageThumbPanel();

    // Shows the page's thumbnail and title at position (parent
    // coordinates); without a page nothing changes.
    void ShowThumb(TVellPage* targetPage, const QPointF& position);
    void HideThumb() { SetVisible(false); }

    TVellPage* TargetPage() const { return FTargetPage; }
    Fmx::TImage& ThumbImage() const { return *FThumbImage; }
    Fmx::TText& Label() const { return *FLabel; }

    TSkipToTargetPageEvent OnSkip;

    void Click() override;

private:
    Fmx::TImage* FThumbImage = nullptr;
    Fmx::TText* FLabel = nullptr;
    TVellPage* FTargetPage = nullptr;
};
