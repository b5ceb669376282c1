/*
 * Keeps at most one shown bubble, tracked by a global guarded pointer. ShowPrompt removes the old
 * bubble, builds a new one on the owner's window, sets colours and text, and only then places it,
 * because the size is measured from the text and font. While it lives, the bubble listens for key
 * and mouse messages that take it away, and its destructor ends both subscriptions.
 */
#include "ui/controls/UPromptMessage.h"

#include "base/utils/UColorUtils.h"
#include "base/utils/UGlobalTypes.h"

#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPromptCalloutOffset = 10;
constexpr qreal kPromptCalloutLength = 7;
constexpr qreal kPromptCalloutWidth = 13;
constexpr quint16 kTabKey = 9;
const Fmx::TBounds kTextMargins(5, 12, 5, 5);

// Turns null by itself when the window frees the bubble as its child.
QPointer<TPromptMessage> GPrompt;

} // namespace

void TPromptMessage::HidePrompt()
{
    TPromptMessage* prompt = GPrompt.data();
    // Cleared before the delete, so a nested call finds nothing to delete twice.
    GPrompt = nullptr;
    delete prompt;
}

TPromptMessage* TPromptMessage::ShowPrompt(QWidget* owner, const QString& message, Fmx::TAlphaColor background,
                                           Fmx::TAlphaColor borderColor)
{
    HidePrompt();
    if (!owner || !owner->window())
        return nullptr;
    auto* prompt = new TPromptMessage(owner->window());
    GPrompt = prompt;
    prompt->SetFillColor(background);
    prompt->SetStrokeColor(borderColor);
    // Black text on a light background, white on a dark one.
    prompt->SetTextColor(IsLightColor(background) ? 0xFF000000 : 0xFFFFFFFF);
    prompt->SetText(message);
    prompt->Place(owner);
    prompt->show();
    prompt->raise();
    if (owner->focusPolicy() != Qt::NoFocus && owner->isEnabled())
        owner->setFocus();
    return prompt;
}

TPromptMessage::TPromptMessage(QWidget* form) : TCalloutWidget(form)
{
    SetCalloutPosition(Fmx::TCalloutPosition::Top);
    SetCalloutOffset(kPromptCalloutOffset);
    SetCalloutLength(kPromptCalloutLength);
    SetCalloutWidth(kPromptCalloutWidth);
    SetCornerRadius(2);
    SetTextMargins(kTextMargins);
    SetTextFlags(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    SetFillColor(DefaultFill);
    SetStrokeColor(DefaultStroke);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont bubbleFont = font();
    bubbleFont.setPixelSize(12);
    setFont(bubbleFont);

    auto& messages = Rtl::TMessageManager::DefaultManager();
    // The handlers capture nothing and go through the static HidePrompt, because the bubble is
    // deleted while its own handler is running.
    FKeySubscription = messages.SubscribeToMessage<TFormKeyDownMessage>([](const TFormKeyDownMessage& message) {
        if (message.Key == kTabKey)
            HidePrompt();
    });
    FMouseSubscription =
        messages.SubscribeToMessage<TFormMouseDownMessage>([](const TFormMouseDownMessage&) { HidePrompt(); });
}

TPromptMessage::~TPromptMessage()
{
    auto& messages = Rtl::TMessageManager::DefaultManager();
    messages.Unsubscribe(FKeySubscription);
    messages.Unsubscribe(FMouseSubscription);
}

void TPromptMessage::Place(QWidget* owner)
{
    QWidget* form = parentWidget();
    const QPointF corner = owner->mapTo(form, QPointF(0, owner->height()));
    // Starts left of the owner's corner by the callout offset; adding 0.5 before floor rounds
    // halves upwards for negative positions too.
    const QPoint topLeft(int(std::floor(corner.x() - kPromptCalloutOffset + 0.5)), int(std::floor(corner.y() + 0.5)));

    const QFontMetricsF metrics(font());
    // With the 12 pixel font the pad is 4 and the framing 5 + 5 + 8 = 18. In a window 300 wide
    // with the bubble at 200, room is 82, so a text 150 long is wrapped at 86, and the bubble is
    // at most 4 + 86 + 10 = 100 wide.
    const qreal fontPad = font().pixelSize() / 3.0;
    const qreal framing = kTextMargins.Left + kTextMargins.Right + 2 * fontPad;
    // Narrow enough to end inside the window; longer texts wrap.
    const qreal room = std::max<qreal>(1, form->width() - topLeft.x() - framing);
    const qreal textWidth = std::ceil(std::min(metrics.horizontalAdvance(Text()), room) + fontPad);
    const QRectF measured =
        metrics.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::AlignLeft | Qt::TextWordWrap, Text());
    const int width = int(std::lround(fontPad + measured.width() + kTextMargins.Left + kTextMargins.Right));
    const int height = int(std::lround(measured.height())) + 18;
    // Capped again, since a word too long to wrap can measure wider than the room.
    SetBubbleGeometry(QRect(topLeft, QSize(std::min(width, form->width() - topLeft.x()), height)));
}
