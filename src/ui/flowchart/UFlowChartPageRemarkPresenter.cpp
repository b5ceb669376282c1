/*
 * Keeps the remark view and the selected page in step: ShowPage sends a page's remark to the view,
 * and CallPageRemarkTextChange sends typed text back to FPage.
 */
#include "ui/flowchart/UFlowChartPageRemarkPresenter.h"

#include "ui/flowchart/FrameFlowChartPageRemark.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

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
    // Set before the view's text, so that a change the view reports meanwhile goes to the new
    // page. A page without a document shows an empty, locked text.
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
