/*
 * Shows the remark of a page in a plain text box and hands edits to the presenter. Text flows in
 * through SetPageRemarkText and out through Commit, which runs on text changes and again when the
 * box loses focus. A flag shared by those two keeps filled-in text from going back as an edit. The
 * captions stay empty until SetPresenter or a language change sets them.
 */
#include "ui/flowchart/FrameFlowChartPageRemark.h"

#include "ui/flowchart/UFlowChartIcons.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFrameFlowChartPageRemark::TFrameFlowChartPageRemark(QWidget* parent) : TFrameView(parent)
{
    setObjectName(QStringLiteral("FrameFlowChartPageRemark"));
    setStyleSheet(QStringLiteral("#FrameFlowChartPageRemark { background: #FFFFFF; border-left: 1px solid #BBBBBB; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QWidget(this);
    titleRow->setFixedHeight(22);
    titleRow->setObjectName(QStringLiteral("Rect_Remark_Title"));
    titleRow->setStyleSheet(QStringLiteral("#Rect_Remark_Title { border-bottom: 1px solid #BBBBBB; }"));
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(4, 0, 4, 0);
    Txt_PageRemark_Title = new QLabel(titleRow);
    Txt_PageRemark_Title->setObjectName(QStringLiteral("Txt_PageRemark_Title"));
    QFont font = Txt_PageRemark_Title->font();
    font.setPixelSize(11);
    Txt_PageRemark_Title->setFont(font);
    Btn_Close = new QToolButton(titleRow);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setAutoRaise(true);
    Btn_Close->setFixedSize(16, 16);
    Btn_Close->setIcon(FlowChartIcons::Icon(FlowChartIcons::TIcon::Close));
    row->addWidget(Txt_PageRemark_Title);
    row->addStretch();
    row->addWidget(Btn_Close);
    Memo_Remark = new QPlainTextEdit(this);
    Memo_Remark->setObjectName(QStringLiteral("Memo_Remark"));
    Memo_Remark->setFrameShape(QFrame::NoFrame);
    // The filter lets eventFilter see the memo lose focus, which QPlainTextEdit does not report
    // through a signal.
    Memo_Remark->installEventFilter(this);
    column->addWidget(titleRow);
    column->addWidget(Memo_Remark, 1);
    connect(Memo_Remark, &QPlainTextEdit::textChanged, this, [this]() { Commit(); });
    // Closing hides the panel that holds the remark; the chart's toolbar
    // shows it again.
    connect(Btn_Close, &QToolButton::clicked, this, [this]() {
        // The parent is hidden rather than this frame, so the space the holder takes in its layout
        // is freed too.
        if (QWidget* holder = parentWidget())
            holder->hide();
    });
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { SetTexts(); });
}

TFrameFlowChartPageRemark::~TFrameFlowChartPageRemark()
{
    // The subscribed lambda captures this, so it must be gone before the frame is.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

void TFrameFlowChartPageRemark::SetTexts()
{
    Txt_PageRemark_Title->setText(MessageText(TVellMessageID::msgPagePropertyRemark));
    Btn_Close->setToolTip(MessageText(TVellMessageID::msgClose));
}

void TFrameFlowChartPageRemark::SetPresenter(Mvp::TMvpPresenter* presenter)
{
    // A presenter of another type gives null here, and Commit then drops edits silently.
    FPageRemarkPresenter = dynamic_cast<TFlowChartPageRemarkPresenter*>(presenter);
    SetTexts();
}

void TFrameFlowChartPageRemark::SetPageRemarkText(const QString& text)
{
    // setPlainText emits textChanged before it returns, so the flag has to be set around the call,
    // not after it.
    FFilling = true;
    Memo_Remark->setPlainText(text);
    FFilling = false;
}

QString TFrameFlowChartPageRemark::GetPageRemarkText() const
{
    return Memo_Remark->toPlainText();
}

void TFrameFlowChartPageRemark::SetEditable(bool value)
{
    Memo_Remark->setReadOnly(!value);
}

void TFrameFlowChartPageRemark::Commit()
{
    if (!FFilling && FPageRemarkPresenter)
        FPageRemarkPresenter->CallPageRemarkTextChange(Memo_Remark->toPlainText());
}

bool TFrameFlowChartPageRemark::eventFilter(QObject* watched, QEvent* event)
{
    // Sends the text even if nothing changed since the last Commit. The event is passed on
    // afterwards, so the memo still does its own focus handling.
    if (watched == Memo_Remark && event->type() == QEvent::FocusOut)
        Commit();
    return TFrameView::eventFilter(watched, event);
}
