#pragma once
// The auto-fill panel: a title bar with a close button, a tab per fill type
// and the page of the chosen one. It floats over the main window below the
// button that opened it; the pages' requests leave through OnAutoFit.
#include "ui/editor/FrameAutoFitCategory.h"

#include <QFrame>
#include <QList>

#include <memory>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TAutoFitCategorySet;
class TFrame_AutoFitText;
class TFrame_AutoFitImage;

class TFrame_AutoFitSetting : public QFrame {
public:
    TFrame_AutoFitSetting(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories);

    void SetOnAutoFit(TFrame_AutoFitCategory::TAutoFitEvent event);
    // Each page is enabled only when its fill type is in the set; without
    // text the text page's pop-ups close.
    void UpdateCategoryEnabledState(TAutoFitTypes types);
    // Closes every page's pop-ups and hides the panel.
    void HidePanel();
    void SelectTab(int index);

    TFrame_AutoFitText* TextPage() const { return FTextPage; }
    TFrame_AutoFitImage* ImagePage() const { return FImagePage; }
    QTabBar* TabBar() const { return FTabBar; }
    const QList<TFrame_AutoFitCategory*>& AutoFitViews() const { return FAutoFitViews; }

    QWidget* Callout_Title = nullptr;
    QLabel* Lab_Title = nullptr;
    QToolButton* Btn_Close = nullptr;
    QWidget* Lay_Category = nullptr;
    QStackedWidget* Lay_Content = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QTabBar* FTabBar = nullptr;
    TFrame_AutoFitText* FTextPage = nullptr;
    TFrame_AutoFitImage* FImagePage = nullptr;
    QList<TFrame_AutoFitCategory*> FAutoFitViews;
};
