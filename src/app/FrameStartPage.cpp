/*
 * Builds the start page: a title band, buttons with drop menus, a list of recent projects, help
 * links and a news box. What the user opens or creates goes out through the callbacks in FActions.
 * The constructor builds the widgets, registers for language and history changes and then fills in
 * the texts, the default article and the recent list; later messages repeat parts of that. News
 * moves from the server or the cache into the FBlog fields, and SetBlogImage draws it. An article
 * whose picture cannot be loaded gives way to the default one.
 */
#include "app/FrameStartPage.h"

#include "app/UMainWindowRules.h"

#include "base/web/TFileDownload.h"
#include "base/web/THTTP.h"
#include "base/web/UURLHelper.h"
#include "base/core/SystemUtils.h"
#include "ui/controls/UClickLabel.h"
#include "ui/accounts/UUserManager.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/components/core/UVellTypes.h"
#include "platform/rtl/TMessageManager.h"
#include "platform/rtl/TUrlOpener.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString ClientVersion = QStringLiteral("3.2.8");
const QString HoverColor = QStringLiteral("#EB6840");

// The recent entries: black, orange under the mouse, the file's menu on a
// right click.
class THistoryEntry : public TClickLabel {
public:
    using TClickLabel::TClickLabel;
    // May stay empty; a right click then does nothing. It receives screen coordinates, as
    // QMenu::popup takes them.
    std::function<void(const QPoint&)> OnMenu;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The base class is not called and the event stays accepted, so the right click does not
        // travel on to the parent.
        if (OnMenu)
            OnMenu(event->globalPos());
    }
};

// The default article's picture: our own mark on the accent colour.
QImage DefaultBlogImage()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first; the corners outside the rounded
    // square stay transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x41, 0xC7, 0xD6));
    painter.drawRoundedRect(QRectF(0, 0, 100, 100), 18, 18);
    // An arrowhead pointing up, symmetric about x = 50: its feet stand 22 to each side, at 28 and
    // 72, and the point at (50, 60) cuts the notch between them.
    QPainterPath vane;
    vane.moveTo(28, 74);
    vane.lineTo(50, 22);
    vane.lineTo(72, 74);
    vane.lineTo(50, 60);
    vane.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(vane);
    return image;
}

// Makes a button of two parts: the returned push button and, on top of it, a tool button handed
// back through dropPart. As a child widget the tool button takes its own clicks, so opening the
// menu does not also trigger the main action. Its place is left to the caller, who first has to
// fix the button's width.
QPushButton* SplitButton(QWidget* parent, const QString& name, bool primary, QToolButton*& dropPart)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    const QString colours = primary ? QStringLiteral("background: #41C7D6; color: white; border: none;")
                                    : QStringLiteral("background: white; color: #333333; border: 1px solid #CFCFCF;");
    const QString hover = primary ? QStringLiteral("#36B4C2") : QStringLiteral("#F2F2F2");
    const QString pressed = primary ? QStringLiteral("#2DA1AE") : QStringLiteral("#E6E6E6");
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: 4px; font-size: 15px; padding: 0 46px 0 22px; "
                                         "text-align: left; } QPushButton:hover { background: %2; } "
                                         "QPushButton:pressed { background: %3; }")
                              .arg(colours, hover, pressed));
    dropPart = new QToolButton(button);
    dropPart->setCursor(Qt::PointingHandCursor);
    dropPart->setArrowType(Qt::DownArrow);
    dropPart->setAutoRaise(true);
    dropPart->setFixedSize(32, 38);
    dropPart->setStyleSheet(QStringLiteral("QToolButton { border: none; border-left: 1px solid %1; } "
                                           "QToolButton:hover { background: %2; }")
                                .arg(primary ? QStringLiteral("#7FD9E3") : QStringLiteral("#DDDDDD"), hover));
    return button;
}

} // namespace

// NewProject, OpenProject and OpenFile are called without a test, so the host must supply them;
// OpenExamples, OpenCloudProjects and OpenTeamProjects may be left empty, and their menu items
// then do nothing.
TFrameStartPage::TFrameStartPage(TStartPageActions actions, QWidget* parent)
    : QWidget(parent), FActions(std::move(actions)), FBlogInfoManager(std::make_unique<TBlogInfoManager>(GetBlogFolder()))
{
    setObjectName(QStringLiteral("FrameStartup"));
    setFixedSize(760, 480);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#FrameStartup { background: white; border: 1px solid #DADADA; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The builders run before anything is registered or filled, as SetTexts and the refresh use
    // their widgets without a null test. The calls also set the order from top to bottom.
    CreateTopBand(column);
    CreateButtonRow(column);
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(40, 8, 30, 20);
    columns->setSpacing(30);
    columns->addWidget(CreateLeftColumn(body), 1);
    columns->addWidget(CreateRightColumn(body));
    column->addWidget(body, 1);
    LanguageManager().Observable().RegObserver(this);
    HistoryProjectManager().Observable().RegObserver(this);
    // A team project deleted from the team list leaves the recent list.
    FTeamRemovedSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellTeamProjectRemovedMessage>(
        [this](const TVellTeamProjectRemovedMessage&) { RefreshHistoryProjectList2(); });
    SetTexts();
    ShowDefaultBlog();
    RefreshHistoryProjectList2();
}

TFrameStartPage::~TFrameStartPage()
{
    // Each of the three registrations holds a pointer to this page, so a message sent after its
    // destruction would reach a dead object. They are given back in the reverse order of the
    // constructor.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FTeamRemovedSubscription);
    HistoryProjectManager().Observable().UnRegObserver(this);
    LanguageManager().Observable().UnRegObserver(this);
}

void TFrameStartPage::CreateTopBand(QVBoxLayout* column)
{
    Lay_Top = new QWidget(this);
    Lay_Top->setObjectName(QStringLiteral("Lay_Top"));
    Lay_Top->setFixedHeight(110);
    Lay_Top->setAttribute(Qt::WA_StyledBackground);
    Lay_Top->setStyleSheet(QStringLiteral("#Lay_Top { background: #2B3138; }"));
    auto* band = new QVBoxLayout(Lay_Top);
    band->setContentsMargins(40, 20, 40, 14);
    band->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Plotvane"), Lay_Top);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 30px; font-weight: bold;"));
    titleRow->addWidget(title);
    Txt_Version = new QLabel(ClientVersion, Lay_Top);
    Txt_Version->setStyleSheet(QStringLiteral("color: #9AA4AE; font-size: 13px; padding-top: 12px;"));
    titleRow->addWidget(Txt_Version);
    titleRow->addStretch(1);
    band->addLayout(titleRow);
    Txt_TeamInfo = new TClickLabel(Lay_Top);
    Txt_TeamInfo->setCursor(Qt::PointingHandCursor);
    Txt_TeamInfo->setStyleSheet(QStringLiteral("color: #41C7D6; font-size: 13px;"));
    Txt_TeamInfo->OnClick = [this] {
        // The option is cleared before SetTexts runs, because SetTexts picks the label's wording
        // from it: after the click the text is msgStartupTeamGetHelp and no longer
        // msgStartupTeamClickToGetHelp.
        AppOption()->IsShowTeamADInfo = false;
        Rtl::UrlOpener().OpenUrl(TURLHelper::TeamHelpCategoryURL);
        SetTexts();
    };
    band->addWidget(Txt_TeamInfo);
    column->addWidget(Lay_Top);
}

void TFrameStartPage::CreateButtonRow(QVBoxLayout* column)
{
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(40, 22, 40, 12);
    buttons->setSpacing(16);
    Btn_new = SplitButton(row, QStringLiteral("Btn_new"), true, Rectangle4);
    Btn_new->setFixedWidth(190);
    PopupMenu_NewProject = new QMenu(this);
    PopupMenu_NewProject->setObjectName(QStringLiteral("PopupMenu_NewProject"));
    // SetTexts finds the menu items by position, here and in the open menu below, so an item added
    // or moved here needs the same change there.
    QAction* personal = PopupMenu_NewProject->addAction(QString(), this, [this] {
        FActions.NewProject(TVellProjectType::ptPersonalProject);
    });
    personal->setObjectName(QStringLiteral("MenuItem_CreatePersonalProject"));
    personal->setData(0);
    QAction* team = PopupMenu_NewProject->addAction(QString(), this, [this] {
        FActions.NewProject(TVellProjectType::ptTeamProject);
    });
    team->setObjectName(QStringLiteral("MenuItem_CreateTeamProject"));
    team->setData(1);
    connect(Btn_new, &QPushButton::clicked, this, [this] { FActions.NewProject(TVellProjectType::ptPersonalProject); });
    // Opens the menu at the lower left corner of the whole button, not of the narrow arrow; popup
    // returns at once, without waiting for a choice.
    connect(Rectangle4, &QToolButton::clicked, this,
            [this] { PopupMenu_NewProject->popup(Btn_new->mapToGlobal(QPoint(0, Btn_new->height()))); });
    buttons->addWidget(Btn_new);

    Btn_open = SplitButton(row, QStringLiteral("Btn_open"), false, Rect_Open);
    // The width is chosen once, when the page is built, and the drop part is placed from it below.
    // At 190 the drop part starts at 157 and, being 32 wide, ends at 189, which leaves one pixel
    // for the button's edge.
    Btn_open->setFixedWidth(LanguageManager().CurrentLocale() == TVellLanguageLocale::mslEnglish ? 190 : 160);
    Pop_OpenProject = new QMenu(this);
    Pop_OpenProject->setObjectName(QStringLiteral("Pop_OpenProject"));
    QAction* local = Pop_OpenProject->addAction(QString(), this, [this] { FActions.OpenProject(); });
    local->setObjectName(QStringLiteral("Mu_Local"));
    QAction* samples = Pop_OpenProject->addAction(QString(), this, [this] {
        if (FActions.OpenExamples)
            FActions.OpenExamples();
    });
    samples->setObjectName(QStringLiteral("Mu_Samples"));
    QAction* cloud = Pop_OpenProject->addAction(QString(), this, [this] {
        if (FActions.OpenCloudProjects)
            FActions.OpenCloudProjects();
    });
    cloud->setObjectName(QStringLiteral("Mu_Cloud"));
    QAction* teamList = Pop_OpenProject->addAction(QString(), this, [this] {
        if (FActions.OpenTeamProjects)
            FActions.OpenTeamProjects();
    });
    teamList->setObjectName(QStringLiteral("Mu_Team"));
    connect(Btn_open, &QPushButton::clicked, this, [this] { FActions.OpenProject(); });
    connect(Rect_Open, &QToolButton::clicked, this,
            [this] { Pop_OpenProject->popup(Btn_open->mapToGlobal(QPoint(0, Btn_open->height()))); });
    buttons->addWidget(Btn_open);
    buttons->addStretch(1);
    // The drop parts sit at the right end of their buttons.
    for (QPushButton* button : {Btn_new, Btn_open})
        button->findChild<QToolButton*>()->move(button->width() - 33, 1);
    column->addWidget(row);
}

QWidget* TFrameStartPage::CreateLeftColumn(QWidget* parent)
{
    auto* left = new QWidget(parent);
    left->setObjectName(QStringLiteral("Lay_Left"));
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    Lay_Demo = new QWidget(left);
    Lay_Demo->setObjectName(QStringLiteral("Lay_Demo"));
    Lay_Demo->setFixedSize(200, 30);
    Lay_Demo->setAttribute(Qt::WA_StyledBackground);
    Lay_Demo->setStyleSheet(QStringLiteral("#Lay_Demo { background: #FDF1EC; border-radius: 3px; }"));
    auto* demo = new QHBoxLayout(Lay_Demo);
    demo->setContentsMargins(10, 0, 4, 0);
    Txt_OpenDemo = new TClickLabel(Lay_Demo);
    Txt_OpenDemo->setCursor(Qt::PointingHandCursor);
    Txt_OpenDemo->setStyleSheet(QStringLiteral("color: %1;").arg(HoverColor));
    Txt_OpenDemo->OnClick = [this] { OpenDemo(); };
    demo->addWidget(Txt_OpenDemo, 1);
    auto* close = new QToolButton(Lay_Demo);
    close->setObjectName(QStringLiteral("Btn_DemoClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, Lay_Demo, &QWidget::hide);
    demo->addWidget(close);
    column->addWidget(Lay_Demo);
    Lab_recent = new QLabel(left);
    Lab_recent->setStyleSheet(QStringLiteral("color: #999999; font-size: 13px; padding-top: 8px;"));
    column->addWidget(Lab_recent);
    // Has no layout: AddHistoryEntry places the entries by hand, and HistoryEntries reads their
    // order back from their y positions.
    Lay_History = new QWidget(left);
    Lay_History->setObjectName(QStringLiteral("Lay_History"));
    column->addWidget(Lay_History, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    return left;
}

// The address comes as a function and is asked for at the click, not when the page is built; an
// empty answer makes the click do nothing. The label has no text until SetTexts finds it by its
// object name.
TClickLabel* TFrameStartPage::AddLink(QVBoxLayout* column, const QString& name, std::function<QString()> url)
{
    auto* link = new TClickLabel(Lay_Right);
    link->setObjectName(name);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QLabel { color: #333333; font-size: 13px; } QLabel:hover { color: %1; }").arg(HoverColor));
    link->OnClick = [url] {
        const QString address = url();
        if (!address.isEmpty())
            Rtl::UrlOpener().OpenUrl(address);
    };
    FLinks.append({link, url});
    column->addWidget(link);
    return link;
}

QWidget* TFrameStartPage::CreateRightColumn(QWidget* parent)
{
    Lay_Right = new QWidget(parent);
    Lay_Right->setObjectName(QStringLiteral("Lay_Right"));
    Lay_Right->setFixedWidth(400);
    auto* column = new QVBoxLayout(Lay_Right);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(9);
    // A name used here must also stand in the table in SetTexts, or the link stays without text.
    AddLink(column, QStringLiteral("Lab_GetStarted"), [] { return TURLHelper::GettingStartedURL; });
    AddLink(column, QStringLiteral("Lab_Video"), [] { return TURLHelper::VideoHelpURL; });
    AddLink(column, QStringLiteral("Lab_NewFeature"), [] { return TURLHelper::TeamInfoHelpURL; });
    AddLink(column, QStringLiteral("Lab_popup_help"), [] { return TURLHelper::StartPageHelp111URL; });
    AddLink(column, QStringLiteral("Lab_stack_help"), [] { return TURLHelper::StartPageHelp122URL; });
    AddLink(column, QStringLiteral("Lab_scroll_page_help"), [] { return TURLHelper::HelpPage1173URL; });
    AddLink(column, QStringLiteral("Lab_Team_Help"), [] { return TURLHelper::HelpPage1404URL; });
    AddLink(column, QStringLiteral("Lab_ReadMore"), [] { return TURLHelper::StartHelpURL; });
    column->addStretch(1);

    Lay_Blog = new QWidget(Lay_Right);
    Lay_Blog->setObjectName(QStringLiteral("Lay_Blog"));
    Lay_Blog->setCursor(Qt::PointingHandCursor);
    Lay_Blog->setAttribute(Qt::WA_StyledBackground);
    Lay_Blog->setStyleSheet(QStringLiteral("#Lay_Blog { background: #F7F7F7; border-radius: 4px; }"));
    auto* blog = new QHBoxLayout(Lay_Blog);
    blog->setContentsMargins(10, 10, 10, 10);
    blog->setSpacing(12);
    Img_Blog = new QLabel(Lay_Blog);
    Img_Blog->setFixedSize(50, 50);
    // Stretches the picture to 50 by 50 whatever its shape, which is why ShowLocalBlogImage cuts
    // out a square first.
    Img_Blog->setScaledContents(true);
    blog->addWidget(Img_Blog);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    Txt_BlogTitle = new QLabel(Lay_Blog);
    Txt_BlogTitle->setStyleSheet(QStringLiteral("color: #222222; font-size: 14px; font-weight: bold;"));
    Txt_BlogComments = new QLabel(Lay_Blog);
    Txt_BlogComments->setWordWrap(true);
    Txt_BlogComments->setStyleSheet(QStringLiteral("color: #777777; font-size: 12px;"));
    texts->addWidget(Txt_BlogTitle);
    texts->addWidget(Txt_BlogComments);
    blog->addLayout(texts, 1);
    // Belongs to no layout and keeps this fixed place: 400 is the width of Lay_Right, and 70 is
    // the picture's 50 plus the margins of 10 above and below.
    auto* click = new TClickLabel(Lay_Blog);
    click->setGeometry(0, 0, 400, 70);
    click->OnClick = [this] { OpenBlog(); };
    column->addWidget(Lay_Blog);
    // The whole box is the link: a transparent label over it takes the click.
    click->raise();
    return Lay_Right;
}

void TFrameStartPage::SetTexts()
{
    // Runs at the start, after a language change and after a click on the team line, so what is
    // done here must bear being repeated.
    Txt_TeamInfo->setText(MessageText(AppOption()->IsShowTeamADInfo ? TVellMessageID::msgStartupTeamClickToGetHelp
                                                              : TVellMessageID::msgStartupTeamGetHelp));
    Btn_new->setText(MessageText(TVellMessageID::msgMainNewProject));
    Btn_open->setText(MessageText(TVellMessageID::msgMainOpenProject));
    PopupMenu_NewProject->actions().at(0)->setText(MessageText(TVellMessageID::msgProjectTypePersonal));
    PopupMenu_NewProject->actions().at(1)->setText(MessageText(TVellMessageID::msgProjectTypeTeam));
    Pop_OpenProject->actions().at(0)->setText(MessageText(TVellMessageID::msgStartupOpenProjectFromLocal) + QStringLiteral("..."));
    Pop_OpenProject->actions().at(1)->setText(MessageText(TVellMessageID::msgStartupOpenProjectFromExamples) + QStringLiteral("..."));
    Pop_OpenProject->actions().at(2)->setText(MessageText(TVellMessageID::msgStartupOpenCloudProject) + QStringLiteral("..."));
    Pop_OpenProject->actions().at(3)->setText(MessageText(TVellMessageID::msgStartupOpenTeamProject) + QStringLiteral("..."));
    Txt_OpenDemo->setText(MessageText(TVellMessageID::msgStartupOpenDemo));
    Lab_recent->setText(MessageText(TVellMessageID::msgMainRecentProject));
    const std::pair<const char*, TVellMessageID> links[] = {
        {"Lab_GetStarted", TVellMessageID::msgStartupGetStarted},
        {"Lab_Video", TVellMessageID::msgStartupHelpVideoTutorial},
        {"Lab_NewFeature", TVellMessageID::msgStartupNewFeature},
        {"Lab_ReadMore", TVellMessageID::msgLearnMore},
        {"Lab_popup_help", TVellMessageID::msgStartupHelpPopup},
        {"Lab_stack_help", TVellMessageID::msgStartupHelpContentPanel},
        {"Lab_scroll_page_help", TVellMessageID::msgStartupHelpFormatPainter},
        {"Lab_Team_Help", TVellMessageID::msgStartupWhatNew},
    };
    // Looks the labels up by name, so the order of the table does not matter; a name without a
    // label is passed over.
    for (const auto& [name, id] : links)
        if (auto* label = Lay_Right->findChild<QLabel*>(QLatin1String(name)))
            label->setText(MessageText(id));
}

void TFrameStartPage::DoObserverNotify(Rtl::TMessage& message)
{
    // A language change is taken even while the page is hidden. A history change is passed over
    // then, so the list stays as last built until another refresh.
    if (dynamic_cast<TLanguageChangedMessage*>(&message))
        SetTexts();
    else if (dynamic_cast<THistoryProjectChangeMessage*>(&message) && isVisible())
        RefreshHistoryProjectList2();
}

// ---- The recent list.

QString TFrameStartPage::DemoProjectFile()
{
    // A fresh install has only the demo the program ships.
    InstallShippedDemo();
    return DemoProjectFileName();
}

QString TFrameStartPage::EntryText(const QString& fileName)
{
    // Gives the name shown in the list. completeBaseName drops only the last suffix: "shop.v2.vd"
    // becomes "shop.v2", while "notes.txt" keeps its full name.
    const QFileInfo info(fileName);
    // A team project's file carries the project's title.
    if (fileName.endsWith(QLatin1String("vdt")))
        return QStringLiteral("{ %1 }").arg(MainWindowRules::ProjectFileTitle(fileName).trimmed());
    if (fileName.endsWith(QLatin1String("vd"), Qt::CaseInsensitive))
        return info.completeBaseName().trimmed();
    return info.fileName().trimmed();
}

QList<TClickLabel*> TFrameStartPage::HistoryEntries() const
{
    // Takes the entries from the widget tree, so no second list has to be kept in step. children()
    // follows creation and stacking, so the sort by y gives the order seen on screen.
    QList<TClickLabel*> entries;
    for (QObject* child : Lay_History->children())
        if (auto* entry = dynamic_cast<TClickLabel*>(child))
            entries.append(entry);
    std::sort(entries.begin(), entries.end(), [](TClickLabel* a, TClickLabel* b) { return a->y() < b->y(); });
    return entries;
}

void TFrameStartPage::RefreshHistoryProjectList2()
{
    // HistoryEntries returns a list of its own, so deleting the labels, which takes them out of
    // Lay_History, does not upset this loop. They go at once, so old and new rows do not lie over
    // each other.
    for (TClickLabel* entry : HistoryEntries())
        delete entry;
    // Counts the rows made, not the names read: with a present file, a missing one and another
    // present one, the last gets index 1 and no gap is left. Missing files also do not use up
    // MaxRecentEntries.
    int made = 0;
    for (const QString& fileName : HistoryProjectManager().HistoryList()) {
        if (made == MaxRecentEntries)
            break;
        if (QFileInfo(fileName).isFile())
            AddHistoryEntry(EntryText(fileName), fileName, made++);
    }
    if (made == 0)
        AddHistoryEntry(MessageText(TVellMessageID::msgStartupOpenDemo), DemoProjectFile(), 0);
}

TClickLabel* TFrameStartPage::AddHistoryEntry(const QString& text, const QString& fileName, int index)
{
    auto* entry = new THistoryEntry(Lay_History);
    // Index 0 lies at the top and each further one RecentEntryHeight lower. The width is at least
    // 300, because the constructor fills the list before the layout has given Lay_History its
    // size.
    entry->setGeometry(0, RecentEntryHeight * index, qMax(Lay_History->width(), 300), RecentEntryHeight);
    entry->setText(text);
    entry->setToolTip(fileName);
    entry->setProperty("TagString", fileName);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setStyleSheet(QStringLiteral("QLabel { color: black; font-size: 14px; } QLabel:hover { color: %1; }").arg(HoverColor));
    entry->OnClick = [this, fileName] { OpenEntry(fileName); };
    entry->OnMenu = [this, entry](const QPoint& pos) { ShowEntryMenu(entry, pos); };
    // A child added to a parent already on screen stays hidden until it is shown.
    entry->show();
    return entry;
}

void TFrameStartPage::OpenEntry(const QString& fileName)
{
    // Later, so that the click has finished before the page may go.
    CallByTimeOut(20, [this, fileName] { FActions.OpenFile(fileName); }, &FCalls);
}

void TFrameStartPage::ShowEntryMenu(TClickLabel* entry, const QPoint& globalPos)
{
    // Copied out of the entry because popup returns at once: by the time an item is chosen, a
    // refresh may have deleted the entry. The menu's actions use the copy alone.
    const QString fileName = entry->property("TagString").toString();
    PopupMenu1->clear();
    PopupMenu1->addAction(MessageText(TVellMessageID::msgMainOpenProject), this, [this, fileName] { OpenEntry(fileName); });
    if (!fileName.endsWith(QLatin1String("vdt")))
        PopupMenu1->addAction(MessageText(TVellMessageID::msgStartupMenuOpenDir), this,
                              [fileName] { Rtl::UrlOpener().OpenLocalPath(QFileInfo(fileName).absolutePath()); });
    // No refresh is made here; the list is rebuilt when a THistoryProjectChangeMessage reaches
    // DoObserverNotify.
    PopupMenu1->addAction(MessageText(TVellMessageID::msgStartupMenuRemoveProject), this,
                          [fileName] { HistoryProjectManager().Clean(fileName); });
    PopupMenu1->addAction(MessageText(TVellMessageID::msgStartupMenuClearAll), this, [] { HistoryProjectManager().CleanAll(); });
    PopupMenu1->popup(globalPos);
}

void TFrameStartPage::OpenDemo()
{
    const QString demo = DemoProjectFile();
    if (QFileInfo(demo).isFile())
        FActions.OpenFile(demo);
    else
        TAlert::Ok(QString(MessageText(TVellMessageID::msgProjectFileNotFound)).replace(QStringLiteral("%s"), QFileInfo(demo).fileName()));
}

// ---- The news box.

void TFrameStartPage::RefreshBlogInfo(bool isFirst)
{
    // The first call shows what is stored without a request, and so does a missing login; the
    // server is asked only on a later call with a user logged in.
    if (isFirst || !GetUserManager().CurrentUser())
        ShowCachedBlogInfo();
    else
        RequestServerBlogInfo();
}

void TFrameStartPage::RequestServerBlogInfo()
{
    auto* call = new THTTP(&FCalls, TURLHelper::ArticleRandomURL);
    call->SetShowIndicator(false);
    call->SetOnSuccess([this](const TJsonReply& reply) {
        const TJsonReply payload = reply["payload"];
        FBlogURL = payload.S(QStringLiteral("URL"));
        FBlogTitle = payload.S(QStringLiteral("title"));
        FBlogComments = payload.S(QStringLiteral("description"));
        FBlogImageURL = payload.S(QStringLiteral("image"));
        // The path stored is that of the local file the download will write, not the web address,
        // and it must match the one in DoDownloadBlogImage. Without a picture it is empty, which
        // ShowCachedBlogInfo treats as no article to show.
        const QString picture = FBlogImageURL.isEmpty() ? QString() : QDir(GetTempFolder()).filePath(QStringLiteral("Blog.png"));
        FBlogInfoManager->Save(FBlogTitle, FBlogComments, picture, FBlogURL);
        if (FBlogImageURL.isEmpty())
            ShowCachedBlogInfo();
        else
            DoDownloadBlogImage();
    });
    // A failure or a non-zero code: what is cached stays on screen.
    call->SetOnFail([this](const QString&) { ShowCachedBlogInfo(); });
    call->Get();
}

void TFrameStartPage::DoDownloadBlogImage()
{
    const QString picture = QDir(GetTempFolder()).filePath(QStringLiteral("Blog.png"));
    // Removes the former article's picture, so that a failed download cannot show it beside the
    // new title. With no file there, ShowLocalBlogImage falls back to the default article.
    QFile::remove(picture);
    auto* download = new TFileDownload(&FCalls);
    download->Download(
        FBlogImageURL, picture, [this](const QString&) { ShowLocalBlogImage(); }, [this](const QString&) { ShowCachedBlogInfo(); });
}

void TFrameStartPage::ShowCachedBlogInfo()
{
    const TBlogInfoItem& last = FBlogInfoManager->LastServerItem();
    // An article kept in another language, or without a picture, is not shown.
    if (last.FLanguage != TBlogInfoManager::Language() || last.FImageURL.isEmpty()) {
        ShowDefaultBlog();
        return;
    }
    FBlogURL = last.FURL;
    FBlogTitle = last.FTitle;
    FBlogComments = last.FDescription;
    FBlogImageURL = last.FImageURL;
    ShowLocalBlogImage();
}

void TFrameStartPage::ShowDefaultBlog()
{
    // The picture is drawn in memory, so this needs no picture file and can stand in when one is
    // missing or unreadable.
    const TBlogInfoItem& item = FBlogInfoManager->DefaultItem();
    FBlogURL = item.FURL;
    FBlogTitle = item.FTitle;
    FBlogComments = item.FDescription;
    SetBlogImage(DefaultBlogImage());
}

// The picture of the article shown: the largest centred square of it.
void TFrameStartPage::ShowLocalBlogImage()
{
    // FImageURL is read as a local path here, despite its name. Only the picture is taken from the
    // stored item; title and text must already be in the FBlog fields.
    const QString picture = FBlogInfoManager->LastServerItem().FImageURL;
    const QImage image(picture);
    if (image.isNull()) {
        ShowDefaultBlog();
        return;
    }
    // For a picture of 640 by 360 the side is 360, with 140 cut off at the left and right and
    // nothing at the top.
    const int side = qMin(image.width(), image.height());
    // Halves go to the even neighbour, as every geometry of the program.
    const auto half = [](int difference) { return int(std::nearbyint(difference / 2.0)); };
    // At 103 by 50 the difference of 53 halves to 26.5, which becomes 26; at 101 by 50 it is 25.5,
    // which also becomes 26.
    SetBlogImage(image.copy(half(image.width() - side), half(image.height() - side), side, side));
}

void TFrameStartPage::SetBlogImage(const QImage& image)
{
    // The common end of the ways above: the callers set the FBlog fields first, since the texts
    // come from them and not from a parameter.
    Img_Blog->setPixmap(QPixmap::fromImage(image));
    Txt_BlogTitle->setText(FBlogTitle);
    Txt_BlogComments->setText(FBlogComments);
    Lay_Blog->update();
}

void TFrameStartPage::OpenBlog()
{
    if (!FBlogURL.isEmpty())
        Rtl::UrlOpener().OpenUrl(FBlogURL);
}
