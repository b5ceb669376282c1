/*
 * Shows the manager's notices as a list with a detail pane. LoadNotices rebuilds the list and ends
 * in ShowSelected, as does a change of row; that fills the detail and reports an unread notice to
 * the manager. Pictures load asynchronously into FPicture, and FitPicture scales them again
 * whenever the label is resized. FLoading keeps the list's own signals quiet during a rebuild. The
 * manager is held by reference and must outlive the frame.
 */
#include "ui/accountviews/FrameNotices.h"

#include "base/notices/UNoticesManager.h"
#include "base/texts/UMessageID.h"
#include "base/web/TImageLoader.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TUrlOpener.h"
#include "ui/controls/UClickLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each list item carries its notice's ID under this role, and SelectedNotice finds the notice by
// it.
constexpr int IdRole = Qt::UserRole + 1;

// The red mark of an unread notice.
QIcon UnreadMark()
{
    QPixmap mark(10, 10);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF9, 0x55, 0x55));
    // A circle 8 wide, set in by 1 on each side, leaves the smoothed edge room inside the 10 pixel
    // icon.
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    return QIcon(mark);
}

// Plain text is forced because a label otherwise guesses the format, and a notice containing tags
// would be rendered as markup.
TClickLabel* PlainLabel(QWidget* parent)
{
    auto* label = new TClickLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TFrame_Notices::TFrame_Notices(TNoticesManager& manager, QWidget* parent) : QWidget(parent), FManager(manager)
{
    setObjectName(QStringLiteral("Frame_Notices"));
    Lst_Notices = new QListWidget(this);
    Lst_Notices->setObjectName(QStringLiteral("Lst_Notices"));
    Lst_Notices->setFixedWidth(210);
    Lst_Notices->setWordWrap(true);
    Lst_Notices->setIconSize(QSize(10, 10));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Lay_Detail = new QWidget(scroll);
    Txt_Title = PlainLabel(Lay_Detail);
    QFont bold = Txt_Title->font();
    bold.setBold(true);
    Txt_Title->setFont(bold);
    auto* picture = new TClickLabel(Lay_Detail);
    Img_Thumb = picture;
    Img_Thumb->setObjectName(QStringLiteral("Img_Thumb"));
    // The picture takes the detail's width, not the other way round: it is
    // scaled to whatever width the detail gives it.
    Img_Thumb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The label's resize events go through eventFilter, which is how the picture learns of a new
    // width.
    Img_Thumb->installEventFilter(this);
    Img_Thumb->hide();
    TClickLabel* content = PlainLabel(Lay_Detail);
    Txt_Content = content;
    Lab_More = new TClickLabel(MessageText(TVellMessageID::msgLearnMore), Lay_Detail);
    Lab_More->setStyleSheet(QStringLiteral("color: #F95555; text-decoration: underline;"));
    Lab_More->setCursor(Qt::PointingHandCursor);
    // The whole notice leads to its link, as its pop-up does.
    for (TClickLabel* part : {static_cast<TClickLabel*>(Txt_Title), picture, content, Lab_More})
        part->OnClick = [this] { OpenSelectedLink(); };
    auto* detail = new QVBoxLayout(Lay_Detail);
    detail->addWidget(Txt_Title);
    detail->addWidget(Img_Thumb);
    detail->addWidget(Txt_Content);
    detail->addWidget(Lab_More);
    detail->addStretch(1);
    scroll->setWidget(Lay_Detail);
    Lay_Fetching = new QWidget(this);
    Lay_Fetching->setObjectName(QStringLiteral("Lay_Fetching"));
    auto* fetching = new QHBoxLayout(Lay_Fetching);
    fetching->setContentsMargins(0, 0, 0, 4);
    fetching->addWidget(new QLabel(MessageText(TVellMessageID::msgNoticesFetching), Lay_Fetching), 1);
    Btn_CancelFetch = new QPushButton(MessageText(TVellMessageID::msgCancel), Lay_Fetching);
    Btn_CancelFetch->setObjectName(QStringLiteral("Btn_CancelFetch"));
    fetching->addWidget(Btn_CancelFetch);
    connect(Btn_CancelFetch, &QPushButton::clicked, this, [this] { FManager.CancelFetch(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Lay_Fetching);
    auto* row = new QHBoxLayout;
    row->addWidget(Lst_Notices);
    row->addWidget(scroll, 1);
    column->addLayout(row, 1);
    // The callback covers later changes; the direct call picks up a fetch that is already running.
    FFetchNotification = FManager.RegisterFetchNotification([this] { ShowFetching(); });
    ShowFetching();
    // Clearing the list and setting its row also change the current row. Without the check, a
    // rebuild would show, and report as read, notices the user did not choose.
    connect(Lst_Notices, &QListWidget::currentRowChanged, this, [this] {
        if (!FLoading)
            ShowSelected();
    });
    // Keeps the detail hidden until LoadNotices has something to select.
    ShowDetail(nullptr);
}

TFrame_Notices::~TFrame_Notices()
{
    // The callback captures this frame, so it must not stay registered after it.
    FManager.UnregisterFetchNotification(FFetchNotification);
}

void TFrame_Notices::ShowFetching()
{
    Lay_Fetching->setVisible(FManager.IsFetching());
}

TNoticePtr TFrame_Notices::SelectedNotice() const
{
    // The notice is looked up in the manager each time, so the result reflects its present state;
    // without a current row it is null.
    const QListWidgetItem* item = Lst_Notices->currentItem();
    return item ? FManager.Notices().GetNoticeByID(item->data(IdRole).toString()) : nullptr;
}

void TFrame_Notices::LoadNotices()
{
    // Turns away a nested call, which would clear the list while the outer one is still filling
    // it.
    if (FLoading)
        return;
    FLoading = true;
    // Read before clear(), which resets the current row.
    const int selected = Lst_Notices->currentRow();
    Lst_Notices->clear();
    for (const TNoticePtr& notice : FManager.Notices()) {
        const QString text = notice->AbstractContent().isEmpty() ? notice->Content() : notice->AbstractContent();
        // The text is cut to 60 characters first and its white space collapsed afterwards, so line
        // breaks in it cannot add lines to the item: "a", two breaks and "b" become "a b".
        auto* item = new QListWidgetItem(notice->Title() + QLatin1Char('\n') + text.left(60).simplified() +
                                         QLatin1Char('\n') + notice->AddTime());
        item->setData(IdRole, notice->ID());
        item->setSizeHint(QSize(200, 80));
        if (!notice->IsReaded())
            item->setIcon(UnreadMark());
        Lst_Notices->addItem(item);
    }
    // The row is kept by its number, not by the notice's ID. Row 3 of 5 stays row 3, whichever
    // notice is there now; if only 2 remain, or nothing was selected, row 0 is taken.
    if (Lst_Notices->count() > 0)
        Lst_Notices->setCurrentRow(selected >= 0 && selected < Lst_Notices->count() ? selected : 0);
    // Released before ShowSelected, since marking a notice read may ask for another load, which
    // the guard would turn away. The explicit call replaces the suppressed signals and also hides
    // the detail of an empty list.
    FLoading = false;
    ShowSelected();
}

// The notice shown is reported read; the manager tells when the service
// took it, and the list is loaded again then.
void TFrame_Notices::ShowSelected()
{
    const TNoticePtr notice = SelectedNotice();
    ShowDetail(notice);
    if (notice && !notice->IsReaded())
        FManager.MarkRead(notice->ID());
}

void TFrame_Notices::OpenSelectedLink()
{
    // Checked again at the click, because the title, picture and text keep their handler even when
    // the notice has no link that may be opened.
    if (const TNoticePtr notice = SelectedNotice(); notice && TNoticesManager::IsOpenableLink(notice->URL()))
        Rtl::UrlOpener().OpenUrl(notice->URL());
}

void TFrame_Notices::ShowDetail(const TNoticePtr& notice)
{
    Lay_Detail->setVisible(bool(notice));
    if (!notice)
        return;
    Txt_Title->setText(notice->Title());
    Txt_Content->setText(notice->Content());
    // The picture shows at most the detail's width; one that does not load
    // leaves no gap.
    FPictureRequest = std::make_unique<Rtl::TFreeNotifier>();
    // The former picture must go, or a resize before the new one arrives would bring it back.
    FPicture = QImage();
    // Also needed by FitPicture, which leaves a pixmap of the right width alone: a new picture as
    // wide as the old one would never appear.
    Img_Thumb->clear();
    Img_Thumb->hide();
    // The loader belongs to the notifier created just above, so replacing that notifier drops the
    // previous notice's download and a late answer cannot land here.
    if (!notice->Image().isEmpty()) {
        (new TImageLoader(FPictureRequest.get()))->Load(notice->Image(), [this](const QImage& image) {
            FPicture = image;
            // The label is still hidden and may have an outdated width; if showing it changes the
            // width, the resize event fits the picture again.
            FitPicture();
            Img_Thumb->show();
        }, [](const QString&) {});
    }
    const bool link = TNoticesManager::IsOpenableLink(notice->URL());
    Lab_More->setVisible(link);
    for (QLabel* part : {Txt_Title, Img_Thumb, Txt_Content})
        part->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TFrame_Notices::eventFilter(QObject* watched, QEvent* event)
{
    // Only reacts to the resize; the event still goes on to the label.
    if (watched == Img_Thumb && event->type() == QEvent::Resize)
        FitPicture();
    return QWidget::eventFilter(watched, event);
}

// Never wider than the room the detail gives it, never enlarged, its shape
// kept; the height follows, so the text below moves up or down with it.
void TFrame_Notices::FitPicture()
{
    const int room = Img_Thumb->contentsRect().width();
    if (FPicture.isNull() || room < 1)
        return;
    // With room for 400, a picture 800 wide is shown at 400 and one 300 wide stays at 300.
    const int width = std::min(FPicture.width(), room);
    // Setting a pixmap changes the label's height and so causes another resize event; stopping at
    // an unchanged width ends that cycle.
    if (!Img_Thumb->pixmap().isNull() && Img_Thumb->pixmap().width() == width)
        return;
    // Scales from FPicture, not from the pixmap shown, so narrowing and widening the window loses
    // no detail.
    Img_Thumb->setPixmap(QPixmap::fromImage(width == FPicture.width() ? FPicture : FPicture.scaledToWidth(width, Qt::SmoothTransformation)));
}
