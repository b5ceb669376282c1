/*
 * Puts the text page and the picture page behind a tab bar and remembers the chosen tab in the
 * options. One index serves the tabs, the stacked pages and the TAutoFitType value, and SelectTab
 * keeps the three in step. Requests do not pass through the panel: SetOnAutoFit hands the receiver
 * to the pages, which call it themselves. Hiding the panel closes the pages' pop-ups.
 */
#include "ui/editor/FrameAutoFitSetting.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "ui/editor/FrameAutoFitImage.h"
#include "ui/editor/FrameAutoFitText.h"
#include "ui/editor/UAutoFitCategorySet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The caption is empty when the set has no category of this type. The tab is added all the same,
// since a missing one would shift the indexes.
QString AutoFitTabCaption(const TAutoFitCategorySet& categories, TAutoFitType type)
{
    const TResourceCategory* category = categories.GetResourceCfg(type);
    return category ? category->Title() : QString();
}

} // namespace

TFrame_AutoFitSetting::TFrame_AutoFitSetting(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame_AutoFitSetting"));
    resize(260, 340);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#Frame_AutoFitSetting { background: #E5E5E5; border: 1px solid #393939; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    Callout_Title = new QWidget(this);
    Callout_Title->setObjectName(QStringLiteral("Callout_Title"));
    Callout_Title->setAttribute(Qt::WA_StyledBackground);
    Callout_Title->setStyleSheet(QStringLiteral("#Callout_Title { background: #505050; border-bottom: 1px solid #393939; }"
                                                "QLabel { color: #FFFFFF; }"));
    Callout_Title->setFixedHeight(30);
    auto* titleRow = new QHBoxLayout(Callout_Title);
    titleRow->setContentsMargins(10, 0, 4, 0);
    Lab_Title = new QLabel(MessageText(TVellMessageID::msgAutoFill), Callout_Title);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Btn_Close = new QToolButton(Callout_Title);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("\u2715"));
    Btn_Close->setAutoRaise(true);
    Btn_Close->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    Btn_Close->setToolTip(MessageText(TVellMessageID::msgClose));
    connect(Btn_Close, &QToolButton::clicked, this, [this] { HidePanel(); });
    titleRow->addWidget(Lab_Title, 1);
    titleRow->addWidget(Btn_Close);
    column->addWidget(Callout_Title);

    Lay_Category = new QWidget(this);
    Lay_Category->setObjectName(QStringLiteral("Lay_Category"));
    auto* tabRow = new QHBoxLayout(Lay_Category);
    tabRow->setContentsMargins(0, 0, 0, 0);
    FTabBar = new QTabBar(Lay_Category);
    FTabBar->setObjectName(QStringLiteral("FTabBar"));
    FTabBar->setDrawBase(true);
    FTabBar->setExpanding(true);
    // Tabs, stacked pages and FAutoFitViews must keep the same order, text before pictures,
    // matching the values of TAutoFitType.
    FTabBar->addTab(AutoFitTabCaption(*categories, TAutoFitType::ftText));
    FTabBar->addTab(AutoFitTabCaption(*categories, TAutoFitType::ftImage));
    tabRow->addWidget(FTabBar);
    column->addWidget(Lay_Category);

    Lay_Content = new QStackedWidget(this);
    Lay_Content->setObjectName(QStringLiteral("Lay_Content"));
    FTextPage = new TFrame_AutoFitText(Lay_Content, categories);
    FImagePage = new TFrame_AutoFitImage(Lay_Content, categories);
    Lay_Content->addWidget(FTextPage);
    Lay_Content->addWidget(FImagePage);
    FAutoFitViews = {FTextPage, FImagePage};
    column->addWidget(Lay_Content, 1);

    // The remembered tab is chosen before the signal is connected, so SelectTab runs once here.
    SelectTab(int(AppOption()->AutoFitData()->FitType));
    connect(FTabBar, &QTabBar::currentChanged, this, [this](int index) { SelectTab(index); });
}

void TFrame_AutoFitSetting::SetOnAutoFit(TFrame_AutoFitCategory::TAutoFitEvent event)
{
    for (TFrame_AutoFitCategory* view : FAutoFitViews)
        view->SetOnAutoFit(event);
}

void TFrame_AutoFitSetting::SelectTab(int index)
{
    // With two pages, -1 becomes 0 and 5 becomes 1, so a bad index or stored value still picks a
    // page.
    index = std::clamp(index, 0, int(FAutoFitViews.size()) - 1);
    if (index != int(TAutoFitType::ftText))
        FTextPage->HideChild();
    // Once connected, setCurrentIndex calls SelectTab again through currentChanged. That inner
    // call finds the index already set and goes no deeper.
    if (FTabBar->currentIndex() != index)
        FTabBar->setCurrentIndex(index);
    Lay_Content->setCurrentIndex(index);
    AppOption()->AutoFitData()->FitType = TAutoFitType(index);
}

void TFrame_AutoFitSetting::UpdateCategoryEnabledState(TAutoFitTypes types)
{
    if (!types.Contains(TAutoFitType::ftText))
        FTextPage->HideChild();
    // The page is disabled, not its tab, so the user can still switch to it.
    for (TFrame_AutoFitCategory* view : FAutoFitViews)
        view->setEnabled(types.Contains(view->FitType()));
}

void TFrame_AutoFitSetting::HidePanel()
{
    // The pop-ups are closed by hideEvent, which this sets off.
    hide();
}

void TFrame_AutoFitSetting::hideEvent(QHideEvent* event)
{
    // Done here so that hiding the panel by another way than HidePanel closes them too. A pop-up
    // left open would come back with the panel.
    for (TFrame_AutoFitCategory* view : FAutoFitViews)
        view->HideChild();
    QFrame::hideEvent(event);
}
