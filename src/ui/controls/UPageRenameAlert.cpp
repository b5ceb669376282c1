/*
 * Sets up a callout bubble, fits it to one line of text and ends its life by a timer or a click.
 * FTimer holds the pending scheduler call, with 0 meaning none. Both endings stop the countdown
 * before the bubble goes.
 */
#include "ui/controls/UPageRenameAlert.h"

#include <QFontMetricsF>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr qreal kRenameCalloutLength = 10;
constexpr qreal kRenameTextSide = 10;
constexpr qreal kRenameTextGap = 4;

} // namespace

TPageRenameAlert::TPageRenameAlert(QWidget* parent) : TCalloutWidget(parent)
{
    SetFillColor(0xFFFACF4E);
    SetStrokeColor(0xFFD9AE2F);
    SetCornerRadius(6);
    SetCalloutWidth(12);
    SetCalloutLength(kRenameCalloutLength);
    SetCalloutOffset(8);
    SetTextColor(0xFF1A1A1A);
    SetTextFlags(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    // The side with the callout gets its length on top of the gap: 10 + 4 = 14 above the text, 4
    // below.
    SetTextMargins(Fmx::TBounds(kRenameTextSide, kRenameCalloutLength + kRenameTextGap, kRenameTextSide, kRenameTextGap));
    QFont alertFont = font();
    alertFont.setPixelSize(12);
    setFont(alertFont);
    SetBubbleGeometry(QRect(0, 0, 250, 40));
    hide();
    raise();
}

// The pending call captures this, so it must not outlive a bubble that its parent deletes early.
TPageRenameAlert::~TPageRenameAlert()
{
    Rtl::TScheduler::Instance().Cancel(FTimer);
}

void TPageRenameAlert::MeasureText(const QString& text)
{
    SetText(text);
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text);
    // Rounded up so the text is not short of room: a width of 73.2 gives 10 + 73.2 + 10 = 93.2, so
    // 94. The height stays.
    SetBubbleSize(QSize(int(std::ceil(kRenameTextSide + textWidth + kRenameTextSide)), BubbleSize().height()));
}

void TPageRenameAlert::ShowAlert(const QString& text)
{
    show();
    MeasureText(text);
    // The margins follow the callout's side as it is now, so the caller sets the position before
    // calling ShowAlert.
    if (CalloutPosition() == Fmx::TCalloutPosition::Bottom)
        SetTextMargins(Fmx::TBounds(kRenameTextSide, kRenameTextGap, kRenameTextSide, kRenameCalloutLength + kRenameTextGap));
    else
        SetTextMargins(Fmx::TBounds(kRenameTextSide, kRenameCalloutLength + kRenameTextGap, kRenameTextSide, kRenameTextGap));
    // Showing the bubble again restarts the full countdown.
    Rtl::TScheduler::Instance().Cancel(FTimer);
    FTimer = Rtl::TScheduler::Instance().CallLater(ShowMs, [this] {
        // This call is already running, so ReleaseAlert must not find its id to cancel.
        FTimer = 0;
        ReleaseAlert();
    });
}

// The object is gone on return, so callers must not touch it afterwards.
void TPageRenameAlert::ReleaseAlert()
{
    Rtl::TScheduler::Instance().Cancel(FTimer);
    FTimer = 0;
    hide();
    delete this;
}

void TPageRenameAlert::mousePressEvent(QMouseEvent* event)
{
    // Not freed inside its own event handler: Qt still uses it afterwards.
    event->accept();
    Rtl::TScheduler::Instance().Cancel(FTimer);
    FTimer = 0;
    hide();
    deleteLater();
}
