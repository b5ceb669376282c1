/*
 * Keeps one message panel for the program and shows it centred over a given window. ShowPopInfo
 * reuses the panel while the window stays the same and builds a new one when it changes. The panel
 * is a child of that window and watches its resizes to stay centred. Both globals are QPointers,
 * so a window that is destroyed with its panel leaves null behind, not a dangling pointer.
 */
#include "ui/controls/UPopInfo.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kPopInfoWidth = 350;
constexpr int kPopInfoHeight = 120;
constexpr int kSide = 30;

QPointer<TPopInfo> GPopInfo;
QPointer<QWidget> GPopInfoForm;

} // namespace

void TPopInfo::ReleaseSelf()
{
    TPopInfo* panel = GPopInfo.data();
    // Cleared before the delete, so nothing that runs during destruction finds the dying panel
    // here. With no panel, deleting null does nothing.
    GPopInfo = nullptr;
    delete panel;
}

// The caller gets a panel it does not own: a later call with another form deletes it, and a later
// call with the same form changes its texts.
TPopInfo* TPopInfo::ShowPopInfo(QWidget* form, const QString& text, const QString& detailText)
{
    if (!form)
        return nullptr;
    if (form != GPopInfoForm) {
        ReleaseSelf();
        GPopInfoForm = form;
    }
    if (!GPopInfo)
        GPopInfo = new TPopInfo(form, DefaultFill, true, DefaultText);
    TPopInfo* panel = GPopInfo.data();
    panel->Lab1->setText(text);
    panel->Lab2->setVisible(!detailText.isEmpty());
    panel->Lab2->setText(detailText);
    panel->CenterOnParent();
    panel->show();
    panel->raise();
    // Painted now rather than through the event loop, which would let other
    // input run in the middle of the caller's work.
    panel->repaint();
    return panel;
}

// With isTranslucence set, the alpha of backgroundColor is replaced, whatever it was: 0.9 * 255 +
// 0.5 is 230, or 0xE6, so 0xFF102030 becomes 0xE6102030.
TPopInfo::TPopInfo(QWidget* owner, Fmx::TAlphaColor backgroundColor, bool isTranslucence, Fmx::TAlphaColor textColor)
    : QWidget(owner), FFill(backgroundColor)
{
    hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    const int reach = FShadow.Reach();
    // The widget is larger than the visible box by the shadow's reach on each side; a reach of 8
    // would give 366 by 136. The labels and the painted box are shifted by the same reach and must
    // stay in step.
    resize(kPopInfoWidth + 2 * reach, kPopInfoHeight + 2 * reach);
    // name() gives #RRGGBB without alpha, so the text is drawn opaque.
    const QString color = QColor::fromRgba(textColor).name();
    Lab1 = new QLabel(this);
    Lab1->setTextFormat(Qt::PlainText);
    Lab1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Lab1->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 14px;").arg(color));
    Lab1->setGeometry(reach + kSide, reach + 32, kPopInfoWidth - 2 * kSide, 20);
    Lab2 = new QLabel(this);
    Lab2->setTextFormat(Qt::PlainText);
    Lab2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lab2->setWordWrap(true);
    Lab2->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 12px;").arg(color));
    // The first label ends at 32 + 20 = 52 and this one spans 56 to 106, inside the box's height
    // of 120. Longer details are cut, as the box does not grow.
    Lab2->setGeometry(reach + kSide, reach + 56, kPopInfoWidth - 2 * kSide, 50);
    if (owner)
        owner->installEventFilter(this);
    // A translucent panel lets the window show through a little; the text
    // stays solid.
    if (isTranslucence)
        FFill = (FFill & 0x00FFFFFF) | (quint32(0.9 * 255 + 0.5) << 24);
}

void TPopInfo::CenterOnParent()
{
    // The margins are equal on all sides, so centring the widget centres the box too.
    if (QWidget* form = parentWidget())
        move((form->width() - width()) / 2, (form->height() - height()) / 2);
}

bool TPopInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        CenterOnParent();
    return false;
}

void TPopInfo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int reach = FShadow.Reach();
    QPainterPath panel;
    panel.addRect(QRectF(reach, reach, kPopInfoWidth, kPopInfoHeight));
    FShadow.Paint(painter, panel);
    painter.fillPath(panel, QColor::fromRgba(FFill));
}
