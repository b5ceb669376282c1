#pragma once
// The page's remark beside the page in run mode: a pane that waits just
// outside the right edge of its parent and slides in over it when shown.
#include "platform/fmx/TAnimation.h"
#include "ui/preview/UVellPreviewPanels.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class TPreviewData;
class TPreviewToolButton;

class TFrm_PageRemark : public QWidget, public IPreviewPageRemark {
public:
    static constexpr int PaneWidth = 280;

    TFrm_PageRemark(QWidget* parent, TPreviewData& options);

    QString Text() const { return FText; }
    void SetText(const QString& value);
    bool IsShow() const { return FIsShow; }
    void ShowPageRemark(bool useAnimation);
    void HidePageRemark();
    // Outside the parent's right edge, as tall as the parent.
    void InitBounds();
    // The parent was resized: the pane stays shown or hidden.
    void ParentResized();

    // ---- IPreviewPageRemark.
    void PageChanged(const QString& remark, bool initial) override;
    int CoveredRight() const override;

    // Every step of a slide and its end.
    std::function<void()> OnPositionChanged;

    Fmx::TFloatAnimation& Ani() { return FAni; }
    QPlainTextEdit* Memo() const { return Memo_Remark; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ShownX() const;
    int HiddenX() const;
    void SlideTo(int x);
    void PositionChanged();

    TPreviewData& FOptions;
    bool FIsShow = false;
    QString FText;
    Fmx::TFloatAnimation FAni;
    QLabel* Lab_Remark = nullptr;
    TPreviewToolButton* QXSpeedButton1 = nullptr;
    QPlainTextEdit* Memo_Remark = nullptr;
};
