#pragma once
// The page remark beside the flow chart: shows the remark of the page
// selected in the chart and writes the user's text back to that page.
// The text belongs to the page it was shown for: a change typed for one
// page never lands on a page selected afterwards.
#include "ui/presenters/MvpFramework.h"

#include <QString>

class TVellPage;

class IFlowChartPageRemarkView {
public:
    virtual ~IFlowChartPageRemarkView() = default;
    virtual void SetPageRemarkText(const QString& text) = 0;
    virtual QString GetPageRemarkText() const = 0;
    // The view may edit only while a page is shown.
    virtual void SetEditable(bool value) = 0;
};

class TFlowChartPageRemarkPresenter : public Mvp::TMvpPresenter {
public:
    explicit TFlowChartPageRemarkPresenter(QObject* owner = nullptr);

    // Shows the page's remark (an empty text for none) and makes it the page
    // the view's changes go to.
    void ShowPage(TVellPage* page);
    TVellPage* Page() const { return FPage; }
    // The view's text: written to the page it was shown for, through the
    // document's one entry for remarks (which marks the project modified
    // only when the text really changed).
    void CallPageRemarkTextChange(const QString& text);

protected:
    void CreateViews(QWidget* parent) override;

private:
    IFlowChartPageRemarkView* FRemarkView = nullptr;
    TVellPage* FPage = nullptr;
};
