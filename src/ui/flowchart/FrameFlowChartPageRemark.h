#pragma once
// The remark panel of the flow chart: a title row with a close button and
// the remark text of the selected page.
#include "ui/presenters/ViewFrame.h"
#include "ui/flowchart/UFlowChartPageRemarkPresenter.h"
#include "platform/rtl/TMessageManager.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

class TFrameFlowChartPageRemark : public TFrameView, public IFlowChartPageRemarkView {
public:
    explicit TFrameFlowChartPageRemark(QWidget* parent = nullptr);
    ~TFrameFlowChartPageRemark() override;

    void SetPresenter(Mvp::TMvpPresenter* presenter) override;
    void SetPageRemarkText(const QString& text) override;
    QString GetPageRemarkText() const override;
    void SetEditable(bool value) override;

    QPlainTextEdit* MemoRemark() const { return Memo_Remark; }
    QToolButton* BtnClose() const { return Btn_Close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Commit();
    void SetTexts();

    TFlowChartPageRemarkPresenter* FPageRemarkPresenter = nullptr;
    QLabel* Txt_PageRemark_Title = nullptr;
    QToolButton* Btn_Close = nullptr;
    QPlainTextEdit* Memo_Remark = nullptr;
    // Set while the presenter fills the memo, so that filling is no edit.
    bool FFilling = false;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
