/*
 * Shows the remark of the current page in a read-only pane that slides over the right edge of its
 * parent. PageChanged sets the text, then shows or hides the pane by the saved option.
 * ShowPageRemark and HidePageRemark flip FIsShow and aim the one animation, whose setter moves the
 * widget and reports through OnPositionChanged. Hiding only parks the pane beyond the edge, so the
 * area it covers is worked out from its x and not from its visibility alone.
 */
#include "ui/previewviews/FormPageRemark.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/texts/UMessageID.h"
#include "ui/previewviews/UPreviewGlyphs.h"
#include "ui/previewviews/UPreviewToolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

TFrm_PageRemark::TFrm_PageRemark(QWidget* parent, TPreviewData& options) : QWidget(parent), FOptions(options)
{
    setObjectName(QStringLiteral("PageRemark"));
    auto* column = new QVBoxLayout(this);
    // One pixel is left free on the left for the edge line that paintEvent draws there.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("Layout1"));
    title->setFixedHeight(80);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(16, 0, 12, 0);
    Lab_Remark = new QLabel(MessageText(TVellMessageID::msgPagePropertyRemark), title);
    Lab_Remark->setObjectName(QStringLiteral("Lab_Remark"));
    QFont bold = Lab_Remark->font();
    bold.setBold(true);
    Lab_Remark->setFont(bold);
    QXSpeedButton1 = new TPreviewToolButton(title);
    QXSpeedButton1->setObjectName(QStringLiteral("QXSpeedButton1"));
    QXSpeedButton1->setFixedSize(20, 20);
    QXSpeedButton1->SetBitmapSize(12);
    QXSpeedButton1->SetBitmap(PreviewGlyph(TPreviewGlyph::Exit, 24, QColor(0x60, 0x60, 0x60)));
    QXSpeedButton1->OnClick = [this] {
        HidePageRemark();
        // Stored so that the next PageChanged leaves the pane closed.
        FOptions.IsPreviewDisplayPageRemark = false;
    };
    row->addWidget(Lab_Remark, 1);
    row->addWidget(QXSpeedButton1);
    column->addWidget(title);
    auto* rule = new QWidget(this);
    rule->setObjectName(QStringLiteral("Rectangle2"));
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: #D0D0D0;"));
    column->addWidget(rule);
    Memo_Remark = new QPlainTextEdit(this);
    Memo_Remark->setObjectName(QStringLiteral("Memo_Remark"));
    Memo_Remark->setReadOnly(true);
    Memo_Remark->setFrameShape(QFrame::NoFrame);
    Memo_Remark->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_Remark->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    Memo_Remark->document()->setDocumentMargin(12);
    column->addWidget(Memo_Remark, 1);

    FAni.SetDuration(0.2);
    // Every position the pane takes is reported, the last one included.
    FAni.Setter = [this](double x) {
        move(int(std::lround(x)), 0);
        PositionChanged();
    };
    FAni.Getter = [this] { return double(this->x()); };
    // A slide turned round halfway goes on from where the pane stands instead of jumping to an
    // end.
    FAni.SetStartFromCurrent(true);
    FAni.OnFinish = [this](Fmx::TAnimation*) { PositionChanged(); };
    InitBounds();
}

void TFrm_PageRemark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
    p.setPen(QColor(0xC8, 0xC8, 0xC8));
    p.drawLine(0, 0, 0, height());
}

int TFrm_PageRemark::ShownX() const
{
    // In a parent 1000 wide the pane is shown at x 720 and waits hidden at x 1000.
    return parentWidget() ? parentWidget()->width() - PaneWidth : 0;
}

int TFrm_PageRemark::HiddenX() const
{
    return parentWidget() ? parentWidget()->width() : PaneWidth;
}

void TFrm_PageRemark::InitBounds()
{
    setGeometry(HiddenX(), 0, PaneWidth, parentWidget() ? parentWidget()->height() : height());
}

void TFrm_PageRemark::ParentResized()
{
    // A running slide is stopped first: its end was worked out from the old parent width and would
    // carry the pane to the wrong place.
    FAni.StopAtCurrent();
    setGeometry(FIsShow ? ShownX() : HiddenX(), 0, PaneWidth, parentWidget() ? parentWidget()->height() : height());
}

void TFrm_PageRemark::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    Memo_Remark->setPlainText(value);
}

void TFrm_PageRemark::ShowPageRemark(bool useAnimation)
{
    // PageChanged calls this for each page, so a pane already shown, or still sliding in, must not
    // start again.
    if (FIsShow)
        return;
    FIsShow = true;
    FAni.StopAtCurrent();
    // Shown where it stands among the run's frames: under the navigation bar.
    show();
    if (!useAnimation) {
        move(ShownX(), 0);
        PositionChanged();
        return;
    }
    if (x() != ShownX())
        SlideTo(ShownX());
}

void TFrm_PageRemark::HidePageRemark()
{
    if (!FIsShow)
        return;
    FIsShow = false;
    FAni.StopAtCurrent();
    SlideTo(HiddenX());
}

void TFrm_PageRemark::SlideTo(int x)
{
    FAni.SetStopValue(x);
    FAni.Start();
}

void TFrm_PageRemark::PositionChanged()
{
    if (OnPositionChanged)
        OnPositionChanged();
}

void TFrm_PageRemark::PageChanged(const QString& remark, bool initial)
{
    SetText(remark);
    if (FOptions.IsPreviewDisplayPageRemark)
        ShowPageRemark(!initial);
    else
        HidePageRemark();
}

int TFrm_PageRemark::CoveredRight() const
{
    // A parked pane still counts as visible and gives 0 through its x. Halfway in, at x 860 of
    // 1000, it covers 140; qMax keeps the result from going negative when the pane lies further
    // out than the parent's edge.
    if (!isVisible() || !parentWidget())
        return 0;
    return qMax(0, parentWidget()->width() - x());
}
