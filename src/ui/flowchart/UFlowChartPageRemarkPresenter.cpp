#include "maps/flowchartview/UFlowChartPageRemarkPresenter.h"

#include "maps/flowchartview/FrameFlowChartPageRemark.h"
#include "PCommon/Pages/UVellAbstractDocument.h"
#include "PCommon/Pages/UVellPage.h"
#include "PCommon/Pages/UVellPageDocument.h"

TFlowChartPageRemarkPresenter::TFlowChartPageRemarkPresenter(QObject* owner) : Mvp::TMvpPresenter(owner) {}

void TFlowChartPageRemarkPresenter::CreateViews(QWidget* parent)
{
    Mvp::TMvpPresenter::CreateViews(parent);
    FRemarkView = BindingView<TFrameFlowChartPageRemark>(parent);
    if (FRemarkView)
        FRemarkView->SetEditable(FPage != nullptr);
}

void TFlowChartPageRemarkPresenter::ShowPage(TVellPage* page)
{
    FPage = page;
    if (!FRemarkView)
        return;
    const TVellPageDocument* content = page ? page->PageDocument() : nullptr;
    FRemarkView->SetPageRemarkText(content ? content->Remark() : QString());
    FRemarkView->SetEditable(content != nullptr);
}

void TFlowChartPageRemarkPresenter::CallPageRemarkTextChange(const QString& text)
{
    if (FPage)
        TVellAbstractDocument::SetPageRemark(FPage, text);
}
