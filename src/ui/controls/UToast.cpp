/*
 * Shows a message as a child widget of a window: ShowToastOn creates it, and the constructor sets
 * its size, its place and a filter on the window's events. The first showEvent starts the waiting
 * timer, and when that fires, or on an earlier click, StartFade runs an animation that lowers
 * FOpacity and repaints. When the animation ends, the toast deletes itself, so a caller must not
 * rely on the returned pointer for long.
 */
#include "ui/controls/UToast.h"

#include "ui/controls/UFormUtils.h"
#include "base/utils/USysUtils.h"
#include "platform/fmx/TAnimation.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kToastWidth = 320;
constexpr int kToastHeight = 86;
constexpr int kLabelMargin = 20;
constexpr qreal kRadius = 5;
constexpr QRgb kFill = 0xB3000000;

} // namespace

TToast* TToast::ShowToast(const QString& text, bool isTextHoriCenter, int duration)
{
    return ShowToastOn(GetActiveOrMainForm(), text, isTextHoriCenter, duration);
}

TToast* TToast::ShowToastOn(QWidget* form, const QString& text, bool isTextHoriCenter, int duration)
{
    if (!form)
        return nullptr;
    auto* toast = new TToast(form, text, isTextHoriCenter, duration);
    toast->show();
    toast->raise();
    return toast;
}

TToast::TToast(QWidget* form, const QString& text, bool isTextHoriCenter, int duration)
    : QWidget(form), FText(text), FIsTextHoriCenter(isTextHoriCenter),
      FDuration(duration == 0 ? DefaultDuration : duration)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The font is set before FitHeight, which measures the text with it, and the height is settled
    // before CenterOnParent, which uses it.
    QFont toastFont = font();
    toastFont.setPixelSize(14);
    setFont(toastFont);
    resize(kToastWidth, kToastHeight);
    FitHeight();
    CenterOnParent();
    form->installEventFilter(this);
}

TToast::~TToast()
{
    // The callback captures this toast, so a call still waiting must not outlive it, as when the
    // window closes early.
    Rtl::TScheduler::Instance().Cancel(FTimer);
}

QRect TToast::LabelRect() const
{
    return rect().adjusted(kLabelMargin, kLabelMargin, -kLabelMargin, -kLabelMargin);
}

void TToast::FitHeight()
{
    // Room for the lines the text may wrap into, and one line to spare.
    const QFontMetricsF metrics(font());
    const qreal textWidth = metrics.horizontalAdvance(FText);
    const qreal labelWidth = kToastWidth - 2 * kLabelMargin;
    // Over a label width of 280, a text 300 wide gives 1 + 2 = 3 lines.
    const int lines = textWidth == 0 ? 1 : int(std::trunc(textWidth / labelWidth)) + 2;
    const qreal needed = lines * metrics.height() + 2 * kLabelMargin;
    if (needed > LabelRect().height())
        resize(width(), int(std::ceil(needed)));
}

void TToast::CenterOnParent()
{
    if (QWidget* form = parentWidget())
        move((form->width() - width()) / 2, (form->height() - height()) / 2);
}

bool TToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        CenterOnParent();
    // False lets the window handle its own resize as well.
    return false;
}

void TToast::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Being shown again while the timer waits or the fade runs starts no second countdown.
    if (FTimer == 0 && !IsFading())
        FTimer = Rtl::TScheduler::Instance().CallLater(FDuration, [this] {
            FTimer = 0;
            StartFade();
        });
}

bool TToast::IsFading() const
{
    return FAni && FAni->Running();
}

void TToast::StartFade()
{
    // A click can come before the timer fires; its pending call is then no longer wanted.
    Rtl::TScheduler::Instance().Cancel(FTimer);
    FTimer = 0;
    if (!FAni) {
        FAni = std::make_unique<Fmx::TFloatAnimation>();
        FAni->SetDuration(FadeMs / 1000.0);
        FAni->SetStartFromCurrent(true);
        FAni->SetStopValue(0);
        FAni->Getter = [this] { return FOpacity; };
        FAni->Setter = [this](double value) {
            FOpacity = value;
            update();
        };
        FAni->OnFinish = [this](Fmx::TAnimation*) {
            hide();
            delete this;
        };
    }
    if (!FAni->Running())
        FAni->Start();
}

void TToast::mousePressEvent(QMouseEvent* event)
{
    StartFade();
    // Accepting the press keeps it from passing on to the window underneath.
    event->accept();
}

void TToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to the fill and the text alike: the fill's alpha of 0xB3, about 70%, is about 35%
    // when FOpacity is 0.5.
    painter.setOpacity(FOpacity);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(body, QColor::fromRgba(kFill));
    painter.setPen(Qt::white);
    const int horizontal = FIsTextHoriCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(LabelRect(), horizontal | Qt::AlignVCenter | Qt::TextWordWrap, FText);
}
