/*
 * Builds one fixed-height row for a public library and runs its subscribe, unsubscribe and preview
 * links. The constructor creates the widgets, fills them through UpdateInfo and UpdateState, then
 * starts a timer that polls the public thumbnail folder until a readable picture is there. A click
 * on the subscribe link raises the shade and hands a callback to the sync object; on success the
 * callback flips FUserLib.IsAdded, and both update methods then read the state afresh. That
 * callback may come after the row is destroyed, so it reaches the row through a guarded pointer
 * and holds the manager and the window separately.
 */
#include "ui/userlibs/FramePublicLibItem.h"

#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLib.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "platform/rtl/TSafeFile.h"
#include "ui/controls/UToast.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int PublicThumbSide = 100;

// Scales into the square and keeps the proportions: a 400 by 200 picture becomes 100 by 50, and a
// 50 by 50 one is enlarged to 100 by 100.
QPixmap Fitted(const QImage& image)
{
    return QPixmap::fromImage(image.scaled(PublicThumbSide, PublicThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap DownloadedBadge()
{
    QPixmap badge(16, 16);
    // A new QPixmap has undefined content; without this the corners outside the disc would show
    // whatever was in memory.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEB, 0x68, 0x40));
    painter.drawEllipse(badge.rect());
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 5)}));
    return badge;
}

} // namespace

TFrame_PublicLibItem::TFrame_PublicLibItem(TVellUserLibManager& manager, const TVellUserLibSync::TPublicLib& lib, QWidget* parent)
    : QWidget(parent), FManager(manager), FUserLib(lib)
{
    setObjectName(QStringLiteral("Frame_PublicLibItem"));
    // A QWidget subclass paints a style sheet background only with this attribute. The property in
    // the selector keeps the grey on the row itself and off its child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("publicLibRow", true);
    setStyleSheet(QStringLiteral("QWidget[publicLibRow=\"true\"] { background: #F0F0F0; }"));
    setFixedHeight(120);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    Img_Thumb = new QLabel(this);
    Img_Thumb->setObjectName(QStringLiteral("Img_Thumb"));
    Img_Thumb->setFixedSize(PublicThumbSide, PublicThumbSide);
    Img_Thumb->setAlignment(Qt::AlignCenter);
    // A child of the picture label and in no layout, so the badge lies over the picture's top left
    // corner and moves with it.
    Img_IsDownload = new QLabel(Img_Thumb);
    Img_IsDownload->setObjectName(QStringLiteral("Img_IsDownload"));
    Img_IsDownload->setPixmap(DownloadedBadge());
    Img_IsDownload->setGeometry(0, 0, 16, 16);
    row->addWidget(Img_Thumb);
    auto* main = new QVBoxLayout;
    row->addLayout(main, 1);
    Lab_Name = new QLabel(this);
    Lab_Name->setObjectName(QStringLiteral("Lab_Name"));
    QFont font = Lab_Name->font();
    font.setPixelSize(16);
    Lab_Name->setFont(font);
    auto* owner = new QHBoxLayout;
    Lab_OwnerTitle = new QLabel(MessageText(TVellMessageID::msgUserLibOwner), this);
    Lab_OwnerEmail = new QLabel(this);
    Lab_OwnerEmail->setObjectName(QStringLiteral("Lab_OwnerEmail"));
    Lab_ShareCount = new QLabel(this);
    Lab_ShareCount->hide();
    Lab_Description = new QLabel(this);
    Lab_Description->setObjectName(QStringLiteral("Lab_Description"));
    // These texts come from the library's record, and a QLabel left at its default would render
    // anything that looks like HTML as markup.
    for (QLabel* label : {Lab_Name, Lab_OwnerEmail, Lab_Description})
        label->setTextFormat(Qt::PlainText);
    Lab_NeedDownload = new QLabel(MessageText(TVellMessageID::msgUserLibNeedDownload), this);
    Lab_NeedDownload->setObjectName(QStringLiteral("Lab_NeedDownload"));
    for (QLabel* label : {Lab_OwnerTitle, Lab_OwnerEmail, Lab_ShareCount, Lab_Description, Lab_NeedDownload})
        label->setStyleSheet(QStringLiteral("color: #666666;"));
    owner->addWidget(Lab_OwnerTitle);
    owner->addWidget(Lab_OwnerEmail, 1);
    auto* links = new QHBoxLayout;
    Lab_Subscrib = Link("Lab_Subscrib", MessageText(TVellMessageID::msgUserLibSubscribe));
    Lab_Preview = Link("Lab_Preview", MessageText(TVellMessageID::msgPreview) + QStringLiteral("..."));
    links->addWidget(Lab_Subscrib);
    links->addWidget(Lab_Preview);
    links->addWidget(Lab_NeedDownload);
    links->addStretch(1);
    main->addWidget(Lab_Name);
    main->addLayout(owner);
    main->addWidget(Lab_Description);
    main->addLayout(links);
    // Owned by the row, so the polling ends at the latest when the row is destroyed.
    Timer_LoadThumb = new QTimer(this);
    Timer_LoadThumb->setInterval(200);
    connect(Timer_LoadThumb, &QTimer::timeout, this, [this] { Timer_LoadThumbTimer(); });
    connect(Lab_Subscrib, &QToolButton::clicked, this, [this] { Lab_SubscribClick(); });
    connect(Lab_Preview, &QToolButton::clicked, this, [this] { Lab_PreviewClick(); });
    UpdateInfo();
    UpdateState();
    // The service's picture is the newest: it replaces what shows, and the
    // thumbnail of a copy here, once it has arrived.
    Timer_LoadThumb->start();
}

QToolButton* TFrame_PublicLibItem::Link(const char* name, const QString& text)
{
    auto* link = new QToolButton(this);
    link->setObjectName(QLatin1String(name));
    link->setText(text);
    link->setCursor(Qt::PointingHandCursor);
    link->setAutoRaise(true);
    link->setStyleSheet(QStringLiteral("QToolButton { color: #EB6840; text-decoration: underline; border: none; }"
                                       "QToolButton:disabled { color: #999999; }"));
    return link;
}

// The service's word, not the copy here: a subscription cancelled on
// another installation leaves this copy until its next sync.
bool TFrame_PublicLibItem::IsSubscribed() const
{
    return FUserLib.IsAdded || FUserLib.OwnerEmail == FManager.CurrentEmail();
}

bool TFrame_PublicLibItem::IsHere() const
{
    // No local entry and an entry still waiting for its download both count as not here.
    // UpdateState shows the download hint for the first case only.
    const TVellUserLib* local = FManager.UserLibSync().FindByCloudId(FUserLib.ID);
    return local && !local->Info.IsNeedDownlaod;
}

// Picks the first picture that can be read: the local copy's thumbnail, then the file in the
// public folder, then the default. A missing or damaged file gives a null image and falls through
// to the next.
void TFrame_PublicLibItem::UpdateInfo()
{
    Lab_Name->setText(FUserLib.Name);
    Lab_Description->setText(FUserLib.Description);
    Lab_ShareCount->setText(QString(MessageText(TVellMessageID::msgUserLibDownloadCount)).replace(QStringLiteral("%d"), QString::number(FUserLib.ShareCount)));
    // The label carries the owner's name; the e-mail address serves only for the comparison with
    // the current account.
    Lab_OwnerEmail->setText(FUserLib.OwnerName);
    const QImage own = FManager.UserLibSync().FindByCloudId(FUserLib.ID) ? QImage(FManager.UserLibSync().FindByCloudId(FUserLib.ID)->GetThumbFile())
                                                                          : QImage();
    const QImage cloud(QDir(FManager.UserLibSync().PublicThumbFolder()).filePath(FUserLib.ID + QStringLiteral(".png")));
    // Stays false while the default picture is shown; the timer sets it once the service's picture
    // has been read.
    FHasThumb = !own.isNull() || !cloud.isNull();
    Img_Thumb->setPixmap(Fitted(!own.isNull() ? own : !cloud.isNull() ? cloud : TVellUserLibGroup::DefaultThumb()));
}

// The owner's own public library needs no subscription and cannot lose it:
// it shows as held, with its link disabled. The downloaded mark shows only
// for a copy on this computer.
void TFrame_PublicLibItem::UpdateState()
{
    const bool held = IsSubscribed();
    Img_IsDownload->setVisible(held && IsHere());
    // A sync brings a subscribed library this computer has never had.
    Lab_NeedDownload->setVisible(held && !FManager.UserLibSync().FindByCloudId(FUserLib.ID));
    Lab_Subscrib->setText(MessageText(held ? TVellMessageID::msgUserLibUnsubscribe : TVellMessageID::msgUserLibSubscribe));
    // IsSubscribed is also true for the owner, so a click would ask for a removal; the disabled
    // link keeps the owner from sending one.
    Lab_Subscrib->setEnabled(FUserLib.OwnerEmail != FManager.CurrentEmail());
    Lab_Preview->setVisible(!FUserLib.PreviewURL.isEmpty());
}

// Runs either request with one shared callback. The shade goes up before the request starts, so a
// reply delivered during the call itself would still take it down.
void TFrame_PublicLibItem::Lab_SubscribClick()
{
    if (ShowShade)
        ShowShade(true);
    // Fixed at the click and captured by value: the reply must report on the action that was asked
    // for, whatever the row's state is by then.
    const bool remove = IsSubscribed();
    QPointer<TFrame_PublicLibItem> alive(this);
    // The callback uses the manager before it knows whether the row still exists, so it must not
    // reach it through the row. The manager has to outlive the request.
    TVellUserLibManager& manager = FManager;
    // The window the dialog stands over.
    QPointer<QWidget> home = window()->parentWidget() ? window()->parentWidget()->window() : nullptr;
    auto reply = [alive, remove, &manager, home](const TUserLibSyncCallBackInfo& info) {
        const QString text = info.Code != 0 ? info.ServerMessage
                                            : MessageText(remove ? TVellMessageID::msgUserLibUnsubscribeSucceed
                                                                 : TVellMessageID::msgUserLibSubscribeSucceed);
        // The side panel behind the dialog follows at once: a library the
        // user dropped must not stay there to be dragged onto a page.
        if (info.Code == 0)
            manager.BuildLibrary(true, QString());
        // The dialog may be closed while the library was on its way: the
        // user is told on the window instead.
        if (!alive) {
            // Without a window under the dialog, or with that window closed too, the toast is
            // shown with no widget given.
            if (home)
                TToast::ShowToastOn(home, text);
            else
                TToast::ShowToast(text);
            return;
        }
        if (alive->ShowShade)
            alive->ShowShade(false);
        // Changed only on success, and before UpdateState, which works out the link's text and the
        // badge from it. After a failure the row keeps its former state.
        if (info.Code == 0)
            alive->FUserLib.IsAdded = !remove;
        alive->Toast(text);
        // Needed after a subscription too: the library may now have a local entry, whose own
        // thumbnail goes before the public one.
        alive->UpdateInfo();
        alive->UpdateState();
    };
    if (remove)
        FManager.UserLibSync().RemovePublicLib(FUserLib.ID, reply);
    else
        FManager.UserLibSync().DownloadPublicLib(FUserLib, reply);
}

// Only web addresses are opened: the address comes from the service.
void TFrame_PublicLibItem::Lab_PreviewClick()
{
    // QUrl gives the scheme in lower case, so an address typed as HTTPS passes too. One without a
    // scheme, such as a bare host name, gets the toast instead.
    const QUrl url(FUserLib.PreviewURL);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
    else
        Toast(MessageText(TVellMessageID::msgCloudAddressNotWeb));
}

// One look for the service's picture. A missing or undecodable file ends this tick early and
// leaves the timer running, so the next look comes 200 ms later.
void TFrame_PublicLibItem::Timer_LoadThumbTimer()
{
    const QString file = QDir(FManager.UserLibSync().PublicThumbFolder()).filePath(FUserLib.ID + QStringLiteral(".png"));
    QFile source(file);
    // Read once into memory, so the bytes written to the local thumbnail below are the same ones
    // that were decoded and checked here.
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    const QImage cloud = QImage::fromData(bytes);
    if (cloud.isNull())
        return;
    Img_Thumb->setPixmap(Fitted(cloud));
    // A library already here takes the picture as its own thumbnail, so the
    // side panel shows it too; a failed write leaves the old one whole.
    if (const TVellUserLib* local = FManager.UserLibSync().FindByCloudId(FUserLib.ID); local && QDir(local->GetPath()).exists())
        Rtl::WriteFileSafely(local->GetThumbFile(), bytes);
    FHasThumb = true;
    // Reached only after a picture was decoded; from then on the row no longer reads the file.
    Timer_LoadThumb->stop();
}

void TFrame_PublicLibItem::Toast(const QString& text)
{
    // Parented to the window rather than the row, so it is not clipped to the row's area, and
    // raised above the window's other children.
    auto* toast = new TToast(window(), text, true, 0);
    toast->show();
    toast->raise();
}
