/*
 * Joins the flow chart's view to its canvas, the stored options and the export. LoadPages builds
 * the scroll view, fills the chart's parameters from the options and only then hands over the
 * document's pages. The parameters live in the scroll view's content, so before it exists the
 * accessors return defaults and the setters do nothing. Closing and double-clicking a page both
 * save the parameters, stop the loading and then call back. An export works on the same content
 * under an overlay, and ExportDone restores the view's colour and position.
 */
#include "ui/flowchart/UFlowChartPresenter.h"

#include "base/core/SystemUtils.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "base/utils/UDialogTypes.h"
#include "base/utils/UFileDialogService.h"
#include "ui/flowchart/FrameFlowChartPanel.h"
#include "ui/flowchart/UFlowChartPageRemarkPresenter.h"
#include "ui/flowchart/UPageFlowItem.h"
#include "ui/flowchart/UPageFlowScrollView.h"
#include "base/options/UOptionSectionsViews.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLayout>

#include <cmath>

TFlowChartPresenter::TFlowChartPresenter(QObject* owner, TVellAbstractDocument* document, TVellPage* openPage,
                                         const QString& projectName, TScrollViewFactory factory)
    : Mvp::TMvpPresenter(owner), FDocument(document), FOpenPage(openPage), FProjectName(projectName),
      FFactory(std::move(factory))
{
    AssertCondition(document != nullptr, QStringLiteral("Flow chart without a project"));
}

TFlowChartPresenter::~TFlowChartPresenter()
{
    // The exporter goes first: it holds a reference to the chart's content and a callback into
    // this presenter.
    FExporter.reset();
    FOverlay.reset();
    FPageRemarkPresenter.reset();
}

void TFlowChartPresenter::CreateViews(QWidget* parent)
{
    Mvp::TMvpPresenter::CreateViews(parent);
    auto* view = BindingView<TFrameFlowChartPanel>(parent);
    FChartView = view;
    if (view)
        view->SetAlignLayout(Fmx::TAlignLayout::Contents);
}

TPageFlowChartContent* TFlowChartPresenter::Content() const
{
    return FScrollView ? &FScrollView->Content() : nullptr;
}

TFlowChartParams* TFlowChartPresenter::Params() const
{
    return FScrollView ? &FScrollView->Content().Params() : nullptr;
}

bool TFlowChartPresenter::IsContentWorking() const
{
    // A chart without content counts as working, so callers need no separate check before they
    // hold back an action.
    return !Content() || Content()->LoadingState() == TFlowChartLoadingState::wsWorking;
}

// ---- Loading.

QList<TVellPage*> TFlowChartPresenter::PagesToShow() const
{
    // On the first load pages under a hidden page stay out even when they
    // are to be shown; the setting counts from its next change.
    return Params()->IsShowHidePage() ? FDocument->GetAllPages() : FDocument->GetAllPagesWithoutHide(false);
}

void TFlowChartPresenter::LoadPages()
{
    QWidget* window = FChartView ? FChartView->GetScrollViewParent()->window() : nullptr;
    auto overlay = std::make_unique<TFullScreenAlertWindow>(window);
    overlay->SetPrompt(MessageText(TVellMessageID::msgFlowChartPrepareData), QString());
    overlay->show();
    // Lets the overlay appear before the work below keeps the main thread busy. The overlay is a
    // local object and goes when this method returns.
    QCoreApplication::processEvents();
    // Must come before the lines below, which use Params() and Content() without a null check.
    CreateScrollView();
    Params()->IsShowPageIndexTitle = FDocument->IsShowIndexTitle();
    Content()->LoadPages(FDocument, PagesToShow());
    ScrollToOpenPage();
    if (FChartView)
        FChartView->BindDataSource();
}

void TFlowChartPresenter::CreateScrollView()
{
    // A repeated load starts with a fresh scroll view, and the old one goes together with its
    // content, parameters and callbacks.
    delete FScrollView.data();
    QWidget* parent = FChartView ? FChartView->GetScrollViewParent() : nullptr;
    FScrollView = FFactory ? FFactory(parent) : new TPageFlowScrollView(parent);
    if (parent && parent->layout())
        parent->layout()->addWidget(FScrollView);
    FScrollView->show();
    TPageFlowChartContent& content = FScrollView->Content();
    content.OnPageDbClick = [this](TVellPage* page) { DoDbClickEvent(page); };
    content.OnCloseEvent = [this]() { DoCloseEvent(); };
    content.OnLoadingStateChanged = [this]() {
        // UpdateActions belongs to the concrete panel, so any other implementation of the view is
        // passed over.
        if (auto* view = dynamic_cast<TFrameFlowChartPanel*>(FChartView))
            view->UpdateActions();
    };
    content.OnSelectedPageChangeEvent = [this](TVellPage* page) {
        // The selection may change before DoCreatePageRemark has run, and without a chart view
        // there is no remark presenter at all.
        if (FPageRemarkPresenter)
            FPageRemarkPresenter->ShowPage(page);
    };
    // Comes after the callbacks are connected, so that changes caused by the settings already
    // reach the view.
    LoadSettings();
    DoCreatePageRemark();
}

void TFlowChartPresenter::ScrollToOpenPage()
{
    TPageFlowItem* item = FOpenPage ? Content()->FindChartItemByPage(FOpenPage) : nullptr;
    if (!item)
        return;
    const QRect bounds = item->BoundsRect().toRect();
    const QPoint at = FScrollView->ViewportPosition();
    const QRect visible(at, FScrollView->ClientSize());
    // Scrolls only when some part of the page is out of sight. Half the row gap stays above it: a
    // page at 1000 with an interval of 200 puts the viewport at 900.
    if (!visible.contains(bounds))
        FScrollView->SetViewportPosition(
            QPoint(bounds.left(), bounds.top() - Content()->PageVerticalInterval() / 2));
}

// ---- Settings.

void TFlowChartPresenter::LoadSettings()
{
    // Needs an existing scroll view, since Params() is dereferenced unchecked; CreateScrollView
    // calls this right after building one.
    const TFlowChartData& o = *AppOption()->FlowChart();
    TFlowChartParams& p = *Params();
    p.SetBackgroundColor(o.BackgroundColor);
    p.SetPageScale(o.PageScale);
    p.IsUseDefaultPageScale = o.IsUseDefaultPageScale;
    p.SetIsShowDeviceShell(o.IsShowDeviceShell);
    p.SetPageShowMode(o.PageShowMode);
    p.SetFixedRowPageCount(o.RowPageCount);
    p.SetLinkLineColor(o.LinkLineColor);
    p.SetShowLinkLineMode(o.ShowLinkLineMode);
    p.SetPageSelectedLinkLineColor(o.PageSelectedLinkLineColor);
    p.SetSelectedPageFreezeLinkLine(o.SelectedPageFreezeLinkLine);
    p.SetShellBackgroundColor(o.ShellBackgroundColor);
    p.SetShellBorderColor(o.ShellBorderColor);
    p.SetShellScreenBorderColor(o.ShellScreenBorderColor);
    p.SetShellScreenBorderVisible(o.ShellScreenBorderVisible);
    p.SetShellStyle(o.ShellStyle);
    p.SetShellIsShowVolumnButtons(o.ShellIsShowVolumnButtons);
    p.SetIsShowHidePage(o.IsShowHideNode);
    p.SetIsShowHideChildPage(o.IsShowNodeParentHidden);
    p.SetPageTitleColor(o.PageTitleColor);
    p.SetPageIndexTitleColor(o.PageIndexTitleColor);
    if (FChartView)
        FChartView->GetPageRemarkParent()->setVisible(o.IsShowPageRamarkPanel);
}

void TFlowChartPresenter::SaveSettings()
{
    const TFlowChartParams* params = Params();
    if (!params)
        return;
    const TFlowChartParams& p = *params;
    TFlowChartData& o = *AppOption()->FlowChart();
    o.BackgroundColor = p.BackgroundColor();
    o.PageScale = p.PageScale();
    // Derived from the scale itself, not from the flag: with a default of 0.25, a scale of 0.255
    // is stored as the default and 0.27 as the user's own.
    o.IsUseDefaultPageScale = std::abs(p.PageScale() - p.DefaultPageScale) < 0.01f;
    o.IsShowDeviceShell = p.IsShowDeviceShell();
    o.PageShowMode = p.PageShowMode();
    o.RowPageCount = p.FixedRowPageCount();
    o.LinkLineColor = p.LinkLineColor();
    o.ShowLinkLineMode = p.ShowLinkLineMode();
    o.PageSelectedLinkLineColor = p.PageSelectedLinkLineColor();
    o.PageSelectedBorderColor = p.PageSelectedBorderColor();
    o.SelectedPageFreezeLinkLine = p.SelectedPageFreezeLinkLine();
    o.ShellBackgroundColor = p.ShellBackgroundColor();
    o.ShellBorderColor = p.ShellBorderColor();
    o.ShellScreenBorderColor = p.ShellScreenBorderColor();
    o.ShellScreenBorderVisible = p.ShellScreenBorderVisible();
    o.ShellStyle = p.ShellStyle();
    o.ShellIsShowVolumnButtons = p.ShellIsShowVolumnButtons();
    o.IsShowHideNode = p.IsShowHidePage();
    o.IsShowNodeParentHidden = p.IsShowHideChildPage();
    o.PageTitleColor = p.PageTitleColor();
    o.PageIndexTitleColor = p.PageIndexTitleColor();
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
    // parent window is not shown, and would store the wrong choice.
    if (FChartView)
        o.IsShowPageRamarkPanel = !FChartView->GetPageRemarkParent()->isHidden();
}

float TFlowChartPresenter::PageScale() const
{
    return Params() ? Params()->PageScale() : 1;
}

void TFlowChartPresenter::SetPageScale(float value)
{
    if (Params())
        Params()->SetPageScale(value);
}

bool TFlowChartPresenter::IsLineWrap() const
{
    return Params() && Params()->PageShowMode() == TFlowChartParams::TFlowChartShowMode::smAutoLineWarp;
}

void TFlowChartPresenter::SetIsLineWrap(bool value)
{
    if (Params())
        Params()->SetPageShowMode(value ? TFlowChartParams::TFlowChartShowMode::smAutoLineWarp
                                        : TFlowChartParams::TFlowChartShowMode::smFixedRowPageSize);
}

int TFlowChartPresenter::FixedRowCount() const
{
    // Six pages per row stand in until the chart exists.
    return Params() ? Params()->FixedRowPageCount() : 6;
}

void TFlowChartPresenter::SetFixedRowCount(int value)
{
    if (Params())
        Params()->SetFixedRowPageCount(value);
}

void TFlowChartPresenter::SetBackgroundColor(Fmx::TAlphaColor value)
{
    if (!Params())
        return;
    Params()->SetBackgroundColor(value);
    // Reads the colour back from the parameters, so the view shows the value they really hold.
    if (FChartView)
        FChartView->SetBackgroundColor(Params()->BackgroundColor());
}

// ---- Page remark.

void TFlowChartPresenter::DoCreatePageRemark()
{
    FPageRemarkPresenter.reset();
    if (!FChartView)
        return;
    FPageRemarkPresenter = std::make_unique<TFlowChartPageRemarkPresenter>();
    FPageRemarkPresenter->CreateBinding(FChartView->GetPageRemarkParent());
    FPageRemarkPresenter->Show();
    // No page is selected yet, so the panel starts empty and locked until the chart reports a
    // selection.
    FPageRemarkPresenter->ShowPage(nullptr);
}

void TFlowChartPresenter::CallShowPageRemark()
{
    if (!FChartView)
        return;
    QWidget* panel = FChartView->GetPageRemarkParent();
    // Toggles on the panel's own hidden state, the same one SaveSettings stores.
    panel->setVisible(panel->isHidden());
}

// ---- Leaving.

void TFlowChartPresenter::DoCloseEvent()
{
    // FClosing is shared with DoDbClickEvent: whichever way of leaving comes first wins, and later
    // requests are dropped.
    if (FClosing)
        return;
    FClosing = true;
    SaveSettings();
    Content()->SetEnable(false);
    // OnCloseProc is called from the termination callback and not directly, so the owner hears of
    // the close only after page loading has been told to stop.
    Content()->TerminateLoadPages([this]() {
        if (OnCloseProc)
            OnCloseProc();
    });
}

void TFlowChartPresenter::DoDbClickEvent(TVellPage* page)
{
    if (FClosing)
        return;
    SaveSettings();
    Content()->SetEnable(false);
    if (!OnDoubleClickPage)
        return;
    // Set only when there is a handler to leave to; from here on a close request is ignored.
    FClosing = true;
    Content()->TerminateLoadPages([this, page]() {
        // Asked again because the handler may have been cleared while the loading was being
        // stopped.
        if (OnDoubleClickPage)
            OnDoubleClickPage(page);
    });
}

// ---- Export.

void TFlowChartPresenter::CallExportBitmap()
{
    if (IsExporting())
        return;
    QString name = FileDialogService().GetSaveFileName(
        FProjectName, MessageText(TVellMessageID::msgFileFilterImageFiles) + QStringLiteral(" (*.png)"));
    // An empty name means that the user cancelled the dialog.
    if (name.isEmpty())
        return;
    // The suffix is added before the question about replacing, so that "chart" is checked as
    // "chart.png", the file really written.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".png");
    if (!MayReplaceFile(name))
        return;
    DoExportFlowChartBitmap(name);
}

void TFlowChartPresenter::DoExportFlowChartBitmap(const QString& fileName)
{
    if (IsExporting() || !Content())
        return;
    // Kept for ExportDone, because loading the tiles' bands may leave the chart elsewhere.
    FViewport = FScrollView->ViewportPosition();
    FOverlay = std::make_unique<TFullScreenAlertWindow>(FScrollView->window());
    FOverlay->SetPrompt(MessageText(TVellMessageID::msgFlowChartExportingImage), QString());
    FOverlay->show();
    const TFlowChartData& o = *AppOption()->FlowChart();
    TFlowChartExportOptions options;
    options.TransparentBackground = o.ExportImageBackgroundTransparent;
    options.WithLinkLines = o.ExportImageContainLinkLine;
    // The exporter works directly on the content of the scroll view, which therefore has to stay
    // in place until ExportDone.
    FExporter = std::make_unique<TFlowChartExporter>(*Content());
    FExporter->Start(fileName, options, [this](const TFlowChartExportResult& result) { ExportDone(result); });
}

void TFlowChartPresenter::ExportDone(const TFlowChartExportResult& result)
{
    // The exporter has already put the user's background back into the parameters, so this takes
    // the view back to it as well.
    if (FChartView)
        FChartView->SetBackgroundColor(Params()->BackgroundColor());
    FScrollView->SetViewportPosition(FViewport);
    FOverlay.reset();
    if (result.Success) {
        // Success implies at least one file, since an empty plan is reported as a failure. A
        // single file is shown itself; for several strips the folder is opened.
        Rtl::UrlOpener().ShowInFolder(result.Files.size() == 1 ? result.Files.first()
                                                               : QFileInfo(result.Files.first()).absolutePath());
    } else {
        const bool memory = result.Error.contains(QStringLiteral("memory"), Qt::CaseInsensitive);
        QString text = MessageText(memory ? TVellMessageID::msgFlowChartExportFailureByMemory
                                          : TVellMessageID::msgFlowChartExportFailure);
        // The memory message stands alone, while any other failure adds the failed step's own
        // words on a second line.
        if (!memory && !result.Error.isEmpty())
            text += QStringLiteral("\n") + result.Error;
        TAlert::Ok(text);
    }
    // Comes last, when the overlay is gone and the user has been told the outcome.
    if (OnExportDone)
        OnExportDone(result);
}
