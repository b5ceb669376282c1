/*
 * Builds the card from a toolbar, a middle area that holds either the QR code or the error, and a
 * bottom strip with two texts and a button. Most clicks go to the presenter, while the download
 * text calls OnDownload. The presenter answers through UpdateWebServerStatus, NotifyRefresh and
 * ShowNotice, which only switch texts and visibility of widgets made once in the constructor. The
 * presenter is attached after construction, so each use checks it for null.
 */
#include "ui/sharing/FrameLocalWebServer.h"

#include "model/sharing/USharingTexts.h"
#include "ui/sharing/UQxQRCode.h"
#include "platform/fmx/TAnimation.h"

#include <algorithm>

#include <QEvent>
#include <QPoint>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SharingText;

namespace {

// Our own error picture: a red disc with an exclamation mark.
QPixmap ErrorPicture()
{
    QPixmap picture(66, 65);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x4F, 0x4F));
    // The disc is centred on x = 33. The bar (30 to 36) and the dot (29.5 to 36.5) share that
    // centre, so moving one means moving all three.
    painter.drawEllipse(QRectF(4, 3, 58, 58));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(30, 14, 6, 26), 3, 3);
    painter.drawEllipse(QRectF(29.5, 44, 7, 7));
    return picture;
}

enum class TToolGlyph { Help, Options, Close };

// Our own toolbar pictures, drawn in the card's grey.
QIcon ToolPicture(TToolGlyph glyph)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pictures are drawn on 32 units but shown at 18, so this pen ends up about 1.4 wide (2.5 * 18
    // / 32).
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2.5, Qt::SolidLine, Qt::RoundCap));
    switch (glyph) {
    case TToolGlyph::Help: {
        painter.drawEllipse(QRectF(5, 5, 22, 22));
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(5, 5, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case TToolGlyph::Options:
        for (int y : {9, 16, 23}) {
            painter.drawLine(QPointF(6, y), QPointF(26, y));
            // The white fill hides the line under the knob, so the line has to be drawn first. The
            // knob sits at x = 20 on the middle row and at x = 12 on the other two, which gives
            // the look of sliders.
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(y == 16 ? 20 : 12, y), 3, 3);
        }
        break;
    case TToolGlyph::Close:
        painter.drawLine(QPointF(9, 9), QPointF(23, 23));
        painter.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    }
    return QIcon(picture);
}

QToolButton* ToolIcon(QWidget* parent, const char* name, TToolGlyph glyph, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ToolPicture(glyph));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* CentredLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

} // namespace

TFrameLocalWebServer::TFrameLocalWebServer(QWidget* parent) : TFrameView(parent)
{
    setObjectName(QStringLiteral("FrameLocalWebServer"));
    setFixedSize(CardWidth, CardHeight);
    // The card floats over other widgets, so it paints its own white ground; otherwise the window
    // would show through between its children.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    // The margin of 1 keeps the children off the border line that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(MakeToolbar());

    Lay_QRCode = new QWidget(this);
    Lay_QRCode->setObjectName(QStringLiteral("Lay_QRCode"));
    auto* qrLayout = new QHBoxLayout(Lay_QRCode);
    FQRCode = new TQxQRCode(Lay_QRCode);
    FQRCode->setFixedSize(140, 140);
    qrLayout->addWidget(FQRCode, 0, Qt::AlignCenter);
    // The QR area and the error area have the same stretch and take turns being visible, so the
    // visible one gets all the height left: 290 - 2 for margins - 28 for the toolbar - 80 for the
    // bottom = 180, enough for the 140 code.
    layout->addWidget(Lay_QRCode, 1);

    Lay_Error = new QWidget(this);
    Lay_Error->setObjectName(QStringLiteral("Lay_Error"));
    auto* errorLayout = new QVBoxLayout(Lay_Error);
    Image1 = new QLabel(Lay_Error);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ErrorPicture());
    Image1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter catches the mouse release instead.
    Image1->installEventFilter(this);
    Lab_error = CentredLabel(Lay_Error, "Lab_error");
    errorLayout->addStretch();
    errorLayout->addWidget(Image1, 0, Qt::AlignCenter);
    errorLayout->addWidget(Lab_error);
    errorLayout->addStretch();
    layout->addWidget(Lay_Error, 1);
    Lay_Error->hide();

    layout->addWidget(MakeBottom());
}

QWidget* TFrameLocalWebServer::MakeToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Lay_toolbar"));
    bar->setFixedHeight(28);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    Img_help = ToolIcon(bar, "Img_help", TToolGlyph::Help, Text(PreviewError));
    Img_Set = ToolIcon(bar, "Img_Set", TToolGlyph::Options, Text(Options));
    Img_Close = ToolIcon(bar, "Img_Close", TToolGlyph::Close, Text(Close));
    row->addWidget(Img_help);
    row->addStretch();
    row->addWidget(Img_Set);
    row->addWidget(Img_Close);
    // The handlers read FPresenter at the time of the click, so it may be set long after the
    // toolbar was made.
    connect(Img_help, &QToolButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoHelpError();
    });
    connect(Img_Close, &QToolButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoClose();
    });
    connect(Img_Set, &QToolButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoShowIPListView();
    });
    return bar;
}

QWidget* TFrameLocalWebServer::MakeBottom()
{
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Lay_Bottom"));
    bottom->setFixedHeight(80);
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(8, 0, 8, 4);
    column->setSpacing(2);
    Lab_Info = CentredLabel(bottom, "Lab_Info");
    Lab_Download = CentredLabel(bottom, "Lab_Download");
    Lab_Download->setStyleSheet(QStringLiteral("color: #EB6840;"));
    Lab_Download->setCursor(Qt::PointingHandCursor);
    Btn_OK = new QPushButton(bottom);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    auto* buttonRow = new QHBoxLayout;
    // Leaves the button 152 wide: 250 less the card's margins (2), the column's margins (16) and
    // these (80).
    buttonRow->setContentsMargins(40, 0, 40, 0);
    buttonRow->addWidget(Btn_OK);
    column->addWidget(Lab_Info);
    column->addWidget(Lab_Download);
    column->addLayout(buttonRow);
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        if (FPresenter)
            FPresenter->GoRefresh();
    });
    Lab_Download->installEventFilter(this);
    return bottom;
}

TFrameLocalWebServer::~TFrameLocalWebServer() = default;

void TFrameLocalWebServer::ShowView()
{
    TFrameView::ShowView();
    // No layout manages the card, so it must be raised above its siblings or they could cover it
    // while it rises.
    raise();
    RiseIntoPlace();
}

QPoint TFrameLocalWebServer::RestPosition() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return pos();
    // In a window of 1200 x 800 the card rests at x = 1200 - 250 - 300 = 650 and y = 800 - 290 -
    // 80 = 430. In a window too small for that the coordinate stops at 0, so the card's top left
    // corner stays visible.
    return {std::max(0, parent->width() - CardWidth - 300), std::max(0, parent->height() - CardHeight - 80)};
}

// The card comes up from below the window's bottom edge; its frames come
// from the scheduler, so it moves on the same clock as every other animation.
void TFrameLocalWebServer::RiseIntoPlace()
{
    const QPoint rest = RestPosition();
    // In a window 800 high the card starts at y = 1090, wholly out of sight. Without a parent,
    // start and stop are equal and it stays where it is.
    const int below = parentWidget() ? parentWidget()->height() + CardHeight : rest.y();
    // Made at the first show and used again later; only the start and stop values change, since
    // the window may have been resized.
    if (!FloatAnimation1) {
        FloatAnimation1 = std::make_unique<Fmx::TFloatAnimation>();
        FloatAnimation1->SetDuration(RiseSeconds);
        // Only y is animated. The setter keeps the current x, which the move before Start has set.
        FloatAnimation1->Setter = [this](double y) { move(x(), qRound(y)); };
    }
    // Placed below before the animation starts, so the card does not flash at its old position.
    move(rest.x(), below);
    FloatAnimation1->SetStartValue(below);
    FloatAnimation1->SetStopValue(rest.y());
    FloatAnimation1->Start();
}

// Puts the refresh button in place of both texts. The middle area is left alone, so the code
// already shown can still be scanned.
void TFrameLocalWebServer::NotifyRefresh()
{
    Lab_Info->hide();
    Lab_Download->hide();
    Btn_OK->setText(Text(Refresh));
    Btn_OK->setStyleSheet(QStringLiteral("background: #2DB36A; color: white; border-radius: 3px; padding: 4px;"));
    Btn_OK->show();
}

void TFrameLocalWebServer::ShowNotice(const QString& text)
{
    // Has to come first because it hides Lab_Info, which is then filled and shown again above the
    // button.
    NotifyRefresh();
    Lab_Info->setText(text);
    Lab_Info->show();
}

void TFrameLocalWebServer::UpdateWebServerStatus(TLocalWebServerStatus status, const QString& errorInfo)
{
    // Choosing an address makes sense only with two or more of them. This is worked out at each
    // status because a server restart can change the list.
    Img_Set->setVisible(FPresenter && FPresenter->IPList().size() > 1);
    switch (status) {
    case TLocalWebServerStatus::lwLaunchBefore:
        Lab_Info->setText(Text(PreparingData));
        Lab_Download->setText(Text(DownloadApp));
        Btn_OK->hide();
        break;
    case TLocalWebServerStatus::lwLaunchSuccess:
        Lay_QRCode->show();
        Lay_Error->hide();
        // The address is read anew at each success, so a code drawn before a change of address is
        // replaced.
        FQRCode->SetText(FPresenter ? FPresenter->RunURL() : QString());
        Lab_Info->setText(Text(ScanQRCode));
        Lab_Download->setText(Text(DownloadApp));
        Lab_error->clear();
        Btn_OK->hide();
        Btn_OK->setText(Text(Start));
        Lab_Info->show();
        Lab_Download->show();
        break;
    case TLocalWebServerStatus::lwLaunchError:
        Lay_Error->show();
        Lay_QRCode->hide();
        Lab_error->setText(errorInfo);
        // An error leaves no refresh button in the bottom strip; the toolbar and the error picture
        // are what remains to click.
        Btn_OK->hide();
        Lab_Info->hide();
        Lab_Download->hide();
        break;
    }
}

// Serves the two labels that act as links, the download text and the error picture. Any mouse
// button counts, and the event is still passed on to the base class.
bool TFrameLocalWebServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Lab_Download && OnDownload)
            OnDownload();
        else if (watched == Image1 && FPresenter)
            FPresenter->GoHelpError();
    }
    return TFrameView::eventFilter(watched, event);
}

void TFrameLocalWebServer::paintEvent(QPaintEvent* event)
{
    TFrameView::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    // One less in each direction, because drawRect's outline reaches one pixel beyond the given
    // width and height; the right and bottom lines would otherwise fall outside the card.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
