/*
 * Lets the user choose a platform tile and a page size, or a template, and turns the choice into
 * project parameters or a template file path. The dialog has two views in the same space, a size
 * form and a template list, and ToggleView switches between them. A tile change runs
 * PlatformChanged, which stores the old platform's size and loads the new one; the template list
 * is then filtered by that platform and the orientation. CreateClick ends in done, at once or
 * after a download. Downloads call back into the dialog, so they are cancelled when it closes or
 * is destroyed.
 */
#include "app/FormNewProject.h"

#include "ui/controls/TQxSpinBox.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UVellDocumentReader.h"
#include "platform/rtl/TUrlOpener.h"
#include "base/core/Error.h"
#include "ui/templates/FrameTemplateZoomer.h"
#include "ui/templates/UPlatformItemGroup.h"
#include "ui/templates/UTemplateListHover.h"
#include "ui/templates/UTemplateListItem.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The newest file versions this program reads.
const QString ReadableProjectVersion = QStringLiteral("2.9");
const QString ReadablePageVersion = QStringLiteral("5.0");
// One width shared by the row labels, so that the fields to their right start at the same x
// position.
constexpr int RowLabelWidth = 110;

QLabel* RowLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedWidth(RowLabelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: #555555;"));
    return label;
}

QHBoxLayout* Row(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

} // namespace

// The last row must stay the custom one: SizeListChanged recognises it by its position, while
// PlatformChanged recognises it by its empty title. The list is a function static, so the returned
// reference stays valid and row numbers can be remembered between calls.
const QList<TMobileSize>& TFrm_NewProject::MobileSizes()
{
    static const QList<TMobileSize> sizes{
        {QStringLiteral("iPhone 6, 6S, 7, 8 | 375 x 667"), 375, 667, TVellMobileType::mmtIOS},
        {QStringLiteral("iPhone 6+, 6S+, 7+, 8+ | 414 x 736"), 414, 736, TVellMobileType::mmtIOS},
        {QStringLiteral("iPhone X | 375 x 812"), 375, 812, TVellMobileType::mmtIOS},
        {QStringLiteral("iPhone 5, 5S, 5C, SE | 320 x 568"), 320, 568, TVellMobileType::mmtIOS},
        {QStringLiteral("Android | 360 x 640"), 360, 640, TVellMobileType::mmtAndroid},
        {QString(), 0, 0, TVellMobileType::mmtAndroid}, // "Custom", in the current language
    };
    return sizes;
}

// Follows the same layout as MobileSizes, with the custom row last. The type in each row ends up
// in FMobileType, so a custom pad size counts as a tablet.
const QList<TMobileSize>& TFrm_NewProject::PadSizes()
{
    static const QList<TMobileSize> sizes{
        {QStringLiteral("iPad Mini, Air | 768 x 1024"), 768, 1024, TVellMobileType::mmtPad},
        {QStringLiteral("iPad Pro | 1024  x 1366"), 1024, 1366, TVellMobileType::mmtPad},
        {QStringLiteral("Tablet | 800 x 1280"), 800, 1280, TVellMobileType::mmtTablet},
        {QString(), 0, 0, TVellMobileType::mmtTablet},
    };
    return sizes;
}

// The list is built once, on first use, with titles made from the numbers: {1024, 1280} becomes
// "1024 x 1280". ChooseMoreSize takes just the width and height from a row; the mobile type merely
// fills the structure.
const QList<TMobileSize>& TFrm_NewProject::MoreSizes()
{
    static const QList<TMobileSize> sizes = [] {
        QList<TMobileSize> list;
        const int table[][2] = {{1024, 1280}, {960, 1280}, {900, 1440}, {864, 1152}, {800, 1280}, {768, 1366}, {768, 1024},
                                {640, 960},   {600, 800},  {480, 640},  {360, 640},  {320, 568},  {320, 480}};
        for (const auto& size : table)
            list.append({QStringLiteral("%1 x %2").arg(size[0]).arg(size[1]), float(size[0]), float(size[1]),
                         TVellMobileType::mmtAndroid});
        return list;
    }();
    return sizes;
}

// A null catalogue is replaced by an empty one, so the rest of the class can use FCatalogue
// without testing it. The column layout has to exist before the Create methods run, because they
// add their widgets to the parent's layout.
TFrm_NewProject::TFrm_NewProject(std::shared_ptr<ITemplateCatalogue> catalogue, QWidget* parent)
    : TFrm_Dialog(parent), FCatalogue(catalogue ? std::move(catalogue) : std::make_shared<TEmptyTemplateCatalogue>())
{
    setObjectName(QStringLiteral("Frm_NewProject"));
    FProjectParams.VellPlatform = TVellPlatform::MtMobile;
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateTileBand(ClientArea());
    CreateNewProjectView(ClientArea());
    CreateTemplateView(ClientArea());
    CreateBottomRow(ClientArea());
    // Comes after CreateTemplateView because it needs both the template list and the category box.
    CreateTemplateZoomer();
    // No standard buttons are requested, since CreateBottomRow makes its own pair.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(1010, 660);
    // The handler is set before the first selection so that selecting tile 0, the mobile one, also
    // fills the size form. FCreating is cleared only afterwards, which keeps that first selection
    // from writing an untouched box value into the stored options.
    PlatformGroup->OnSelectionChange = [this](int newIndex, int oldIndex) { PlatformChanged(newIndex, oldIndex); };
    PlatformGroup->SetSelectedIndex(0);
    FCreating = false;
    // The answer may come while either view is showing. With the size form in front nothing needs
    // to be done, because ToggleView builds the lists when the templates are opened.
    FCatalogue->RequestProjectTemplates([this] {
        if (IsTemplateView()) {
            BuildCategories();
            BuildTemplateList();
        }
    });
}

// The callbacks of running downloads capture this dialog, so they are cancelled here too, for the
// case where it is destroyed without passing through done.
TFrm_NewProject::~TFrm_NewProject()
{
    CancelDownload();
    CancelThumbs();
}

// The order of the tiles gives their indexes, and the constructor selects index 0. The style sheet
// names the band's object so that the grey background does not spread to the tiles inside it.
void TFrm_NewProject::CreateTileBand(QWidget* parent)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("Rect_Platform"));
    band->setFixedHeight(160);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#Rect_Platform { background: #EFEFEF; }"));
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(20, 16, 20, 16);
    PlatformGroup = new TPlatformItemGroup(band);
    const std::pair<TVellPlatform, TVellMessageID> tiles[] = {
        {TVellPlatform::MtMobile, TVellMessageID::msgNewProjectMobile},
        {TVellPlatform::MtPad, TVellMessageID::msgNewProjectTabletpc},
        {TVellPlatform::MtWeb, TVellMessageID::msgNewProjectWeb},
        {TVellPlatform::MtDesktop, TVellMessageID::msgNewProjectDesktop},
        {TVellPlatform::MtBlank, TVellMessageID::msgNewProjectWhiteBoard},
        {TVellPlatform::MtCustom, TVellMessageID::msgNewProjectCustom},
    };
    for (const auto& [platform, text] : tiles)
        PlatformGroup->AddTile(platform, MessageText(text));
    layout->addWidget(PlatformGroup);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(band);
}

// Builds three rows: title, page size and orientation. Captions without a member of their own get
// an object name, by which LoadLanguageTexts finds them again, so a name changed here must be
// changed there as well.
void TFrm_NewProject::CreateNewProjectView(QWidget* parent)
{
    Lay_NewProject = new QWidget(parent);
    Lay_NewProject->setObjectName(QStringLiteral("Lay_NewProject"));
    auto* rows = new QVBoxLayout(Lay_NewProject);
    rows->setContentsMargins(150, 44, 150, 0);
    rows->setSpacing(22);

    Lay_Title = new QWidget(Lay_NewProject);
    auto* title = Row(Lay_Title);
    auto* titleLabel = RowLabel(Lay_Title);
    titleLabel->setObjectName(QStringLiteral("Lab_Title"));
    title->addWidget(titleLabel);
    Edt_Title = new QLineEdit(Lay_Title);
    Edt_Title->setMaxLength(60);
    Edt_Title->setFixedWidth(320);
    title->addWidget(Edt_Title);
    Lab_NameWarning = new QLabel(Lay_Title);
    Lab_NameWarning->setWordWrap(true);
    Lab_NameWarning->setStyleSheet(
        QStringLiteral("background: #FACF4E; border: 1px solid #725603; border-radius: 3px; padding: 4px; color: #333333;"));
    Lab_NameWarning->hide();
    title->addWidget(Lab_NameWarning, 1);
    title->addStretch(1);
    // Only a team project asks for its name here.
    Lay_Title->hide();
    // The textEdited signal reports typing but not setText, so the default name filled in by
    // LoadLanguageTexts does not trigger the check.
    connect(Edt_Title, &QLineEdit::textEdited, this, [this] { CheckProjectName(); });
    rows->addWidget(Lay_Title);

    Lay_PageSize = new QWidget(Lay_NewProject);
    auto* size = Row(Lay_PageSize);
    auto* sizeLabel = RowLabel(Lay_PageSize);
    sizeLabel->setObjectName(QStringLiteral("Lab_PageSize"));
    size->addWidget(sizeLabel);
    Cmb_MobilePageSize = new QComboBox(Lay_PageSize);
    Cmb_MobilePageSize->setFixedWidth(260);
    // The combo box reports row -1 when it is emptied, which is not a choice.
    connect(Cmb_MobilePageSize, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0)
            SizeListChanged(row);
    });
    size->addWidget(Cmb_MobilePageSize);
    Lay_WidthHeight = new QWidget(Lay_PageSize);
    auto* wh = Row(Lay_WidthHeight);
    // Makes one whole-number box from 200 to 6000; PlatformChanged later sets the upper limit to
    // suit the platform.
    auto spin = [this](QWidget* owner, const char* name) {
        auto* box = new TQxSpinBox(owner);
        box->setObjectName(QString::fromLatin1(name));
        box->setDecimals(0);
        box->setMinimum(200);
        box->setMaximum(6000);
        box->setSingleStep(10);
        box->setFixedWidth(90);
        // Connected after the range is set. Raising the minimum to 200 moves the initial value of
        // 0 and sends a change, which would call ReadBoxes before both box pointers are assigned.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { ReadBoxes(); });
        return box;
    };
    auto* widthLabel = new QLabel(Lay_WidthHeight);
    widthLabel->setObjectName(QStringLiteral("Lab_Width"));
    Num_Width = spin(Lay_WidthHeight, "Num_Width");
    auto* heightLabel = new QLabel(Lay_WidthHeight);
    heightLabel->setObjectName(QStringLiteral("Lab_Height"));
    Num_Height = spin(Lay_WidthHeight, "Num_Height");
    wh->addWidget(widthLabel);
    wh->addWidget(Num_Width);
    wh->addSpacing(8);
    wh->addWidget(heightLabel);
    wh->addWidget(Num_Height);
    size->addWidget(Lay_WidthHeight);
    Lab_MoreAppSize = new TClickLabel(Lay_PageSize);
    Lab_MoreAppSize->setCursor(Qt::PointingHandCursor);
    Lab_MoreAppSize->setStyleSheet(QStringLiteral("color: #1D9BAA; text-decoration: underline;"));
    Pop_MoreSize = new QMenu(this);
    // The index is captured by value and refers to the same static list that gave the title, so
    // menu entry and size cannot drift apart.
    for (int i = 0; i < MoreSizes().size(); ++i)
        Pop_MoreSize->addAction(MoreSizes()[i].Title, this, [this, i] { ChooseMoreSize(i); });
    Lab_MoreAppSize->OnClick = [this] {
        Pop_MoreSize->popup(Lab_MoreAppSize->mapToGlobal(QPoint(0, Lab_MoreAppSize->height())));
    };
    size->addWidget(Lab_MoreAppSize);
    size->addStretch(1);
    rows->addWidget(Lay_PageSize);

    Lay_screenO = new QWidget(Lay_NewProject);
    auto* orientation = Row(Lay_screenO);
    auto* orientationLabel = RowLabel(Lay_screenO);
    orientationLabel->setObjectName(QStringLiteral("Lab_Orientation"));
    orientation->addWidget(orientationLabel);
    Chk_landscape = new QCheckBox(Lay_screenO);
    // The member is what the template filter reads, while ProjectParams asks the check box
    // directly.
    connect(Chk_landscape, &QCheckBox::toggled, this, [this](bool on) { FIsLandscapte = on; });
    orientation->addWidget(Chk_landscape);
    orientation->addStretch(1);
    rows->addWidget(Lay_screenO);
    rows->addStretch(1);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(Lay_NewProject, 1);
}

void TFrm_NewProject::CreateTemplateView(QWidget* parent)
{
    Lay_Template = new QWidget(parent);
    Lay_Template->setObjectName(QStringLiteral("Lay_Template"));
    auto* column = new QVBoxLayout(Lay_Template);
    column->setContentsMargins(20, 10, 20, 0);
    auto* band = new QWidget(Lay_Template);
    auto* categories = Row(band);
    Cmb_Category = new QComboBox(band);
    Cmb_Category->setFixedWidth(220);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // BuildCategories can fill the box without starting a rebuild of the list.
    connect(Cmb_Category, &QComboBox::activated, this, [this](int row) { CategoryChosen(row); });
    categories->addWidget(Cmb_Category);
    AniIndicator_Progress = new QProgressBar(band);
    AniIndicator_Progress->setRange(0, 100);
    AniIndicator_Progress->setFixedWidth(160);
    AniIndicator_Progress->hide();
    categories->addStretch(1);
    categories->addWidget(AniIndicator_Progress);
    column->addWidget(band);
    Lst_Template = new QListWidget(Lay_Template);
    Lst_Template->setObjectName(QStringLiteral("Lst_Template"));
    Lst_Template->setViewMode(QListView::IconMode);
    Lst_Template->setGridSize(QSize(220, 240));
    Lst_Template->setResizeMode(QListView::Adjust);
    Lst_Template->setMovement(QListView::Static);
    Lst_Template->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #CCCCCC; }"));
    Lst_Template->setIconSize(QSize(TTemplateListItem::ThumbSize, TTemplateListItem::ThumbSize));
    // A double-click does the same as the OK button. The first click has already made the row
    // current, and CreateClick works from the current row.
    connect(Lst_Template, &QListWidget::itemDoubleClicked, this, [this] { CreateClick(); });
    column->addWidget(Lst_Template, 1);
    // The menu asks MenuRow for its content through a function, so caption and state can reflect
    // the row that is current at that moment.
    Pop_Template = new TTemplateListMenu(*Lst_Template, [this] { return MenuRow(); }, [this] { CreateClick(); });
    // The dialog starts with the size form. IsTemplateView depends on this explicit hide.
    Lay_Template->hide();
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(Lay_Template, 1);
}

void TFrm_NewProject::CreateTemplateZoomer()
{
    FTemplateZoomer = new TFrame_TemplateZoomer(this);
    // The first function fills in the details for a row and reports whether there are any. The
    // second tells whether the category box has its drop-down list open.
    new TTemplateListHover(
        *Lst_Template, *FTemplateZoomer, [this](QListWidgetItem& item) { return ShowTemplateDetails(Lst_Template->row(&item)); },
        [this] { return Cmb_Category->view()->isVisible(); });
}

// "Blank" (row 0) is no catalogue template: it has nothing to tell.
bool TFrm_NewProject::ShowTemplateDetails(int row)
{
    // List rows are one ahead of FListed because of the blank row. With three templates listed,
    // rows 1 to 3 map to FListed[0] to FListed[2], and rows 0 and 4 give false.
    if (row < 1 || row > FListed.size())
        return false;
    const TTemplateEntry& entry = FListed[row - 1];
    FTemplateZoomer->ShowDetails(entry.ID, entry.CategoryTitle, entry.Author);
    return true;
}

void TFrm_NewProject::CreateBottomRow(QWidget* parent)
{
    auto* bottom = new QWidget(parent);
    bottom->setObjectName(QStringLiteral("Lay_Bottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(20, 14, 20, 18);
    row->setSpacing(12);
    row->addStretch(1);
    Btn_Cancel = new QPushButton(bottom);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setMinimumSize(120, 32);
    Btn_Cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: #333333; border: 1px solid #CFCFCF; border-radius: 3px; padding: 0 14px; }"
        "QPushButton:hover { background: #F2F2F2; }"));
    // This button does not close the dialog: it switches between the two views, and its caption
    // changes with them.
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { ToggleView(); });
    row->addWidget(Btn_Cancel);
    Btn_OK = new QPushButton(bottom);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setMinimumSize(120, 32);
    // As the default button it also answers the Enter key.
    Btn_OK->setDefault(true);
    Btn_OK->setStyleSheet(QStringLiteral(
        "QPushButton { background: #41C7D6; color: white; border: none; border-radius: 3px; font-weight: bold; }"
        "QPushButton:hover { background: #36B4C2; } QPushButton:disabled { background: #B8E6EC; }"));
    connect(Btn_OK, &QPushButton::clicked, this, [this] { CreateClick(); });
    row->addWidget(Btn_OK);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(bottom);
}

// The looked-up labels are used without a null test, so their object names must match those given
// in CreateNewProjectView.
void TFrm_NewProject::LoadLanguageTexts()
{
    UpdateTitle();
    findChild<QLabel*>(QStringLiteral("Lab_Title"))->setText(MessageText(TVellMessageID::msgEnterpriseProjectName));
    // The default name goes into an empty field only, so loading the texts again keeps what the
    // user has typed.
    if (Edt_Title->text().isEmpty())
        Edt_Title->setText(MessageText(TVellMessageID::msgProject));
    findChild<QLabel*>(QStringLiteral("Lab_PageSize"))->setText(MessageText(TVellMessageID::msgNewProjectPageSize));
    findChild<QLabel*>(QStringLiteral("Lab_Width"))->setText(MessageText(TVellMessageID::msgWidth) + QStringLiteral(" (px)"));
    findChild<QLabel*>(QStringLiteral("Lab_Height"))->setText(MessageText(TVellMessageID::msgHeight) + QStringLiteral(" (px)"));
    Lab_MoreAppSize->setText(MessageText(TVellMessageID::msgNewProjectOtherAppPageSize));
    findChild<QLabel*>(QStringLiteral("Lab_Orientation"))->setText(MessageText(TVellMessageID::msgNewProjectScreenOrientation));
    Chk_landscape->setText(MessageText(TVellMessageID::msgNewProjectScreenLandscape));
    // Must agree with ToggleView, which sets the same two captions when the view changes.
    Btn_Cancel->setText(MessageText(IsTemplateView() ? TVellMessageID::msgReturn : TVellMessageID::msgTemplateCreateFromTemplate));
    Btn_OK->setText(MessageText(TVellMessageID::msgTemplateCreate));
}

// The title depends on the project type and on the view, so it is rebuilt whenever either changes.
// The template view adds " - " and the word for template.
void TFrm_NewProject::UpdateTitle()
{
    QString title = MessageText(FProjectType == TVellProjectType::ptTeamProject ? TVellMessageID::msgEnterpriseActionProjectNew
                                                                         : TVellMessageID::msgMainNewProject);
    if (IsTemplateView())
        title += QStringLiteral(" - ") + MessageText(TVellMessageID::msgTemplate);
    SetTitle(title);
}

// Goes through the tile selection rather than setting FPlatform, so that the change handler
// adjusts the size form as it does after a click.
void TFrm_NewProject::SetProjectPlatform(TVellPlatform platform)
{
    FProjectPlatform = platform;
    PlatformGroup->SetSelectedIndex(PlatformGroup->IndexOf(platform));
}

// A team project shows the title row, and the dialog grows by 40 pixels, from 660 to 700, to make
// room for it.
void TFrm_NewProject::SetNewProjectType(TVellProjectType type)
{
    FProjectType = type;
    Lay_Title->setVisible(type == TVellProjectType::ptTeamProject);
    SetClientSize(1010, type == TVellProjectType::ptTeamProject ? 700 : 660);
    UpdateTitle();
}

// ---- The new-project view.

void TFrm_NewProject::PlatformChanged(int newIndex, int oldIndex)
{
    // A tile has to be selected at any time, since FPlatform and the size form are derived from
    // it; an empty selection is treated as a programming error.
    if (newIndex < 0)
        throw EPlainError(QStringLiteral("New selected index error."));
    // The very first selection has no size of its own to keep yet.
    if (!FCreating && oldIndex >= 0 && oldIndex != newIndex)
        StoreDefaultSize(PlatformGroup->Tiles()[oldIndex]->Platform());
    // Set after the old size is stored. The steps below may clip or replace the box values, so
    // storing them later would save the wrong numbers for the old platform.
    FPlatform = PlatformGroup->Tiles()[newIndex]->Platform();
    const bool device = FPlatform == TVellPlatform::MtMobile || FPlatform == TVellPlatform::MtPad;
    // Desktop and blank projects have fixed sizes, set in ProjectParams, so they show no size row.
    const bool sizeRow = FPlatform != TVellPlatform::MtDesktop && FPlatform != TVellPlatform::MtBlank;
    Lay_PageSize->setVisible(sizeRow);
    Cmb_MobilePageSize->setVisible(device);
    Lay_screenO->setVisible(device);
    Lab_MoreAppSize->setVisible(device);
    // Blank and custom projects offer no way into the template view.
    Btn_Cancel->setVisible(FPlatform != TVellPlatform::MtBlank && FPlatform != TVellPlatform::MtCustom);
    // Device platforms show the two boxes only for the custom row, which SizeListChanged decides
    // further down.
    Lay_WidthHeight->setVisible(sizeRow && !device);
    const TProjectData& stored = *AppOption()->Project();
    switch (FPlatform) {
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad: {
        const bool phone = FPlatform == TVellPlatform::MtMobile;
        // The limits are set before a size is loaded, because a box clips its value to its range.
        // Coming from a phone, a web height of 6000 would otherwise be cut to the 2000 still in
        // force.
        Num_Width->setMaximum(phone ? 2000 : 3000);
        Num_Height->setMaximum(phone ? 2000 : 6000);
        const QList<TMobileSize>& sizes = phone ? MobileSizes() : PadSizes();
        // Adding the first item to an empty combo box selects it. Without the blocker that signal
        // would reach SizeListChanged with row 0 and overwrite the remembered row before it is
        // read below.
        const QSignalBlocker quiet(Cmb_MobilePageSize);
        Cmb_MobilePageSize->clear();
        for (const TMobileSize& size : sizes)
            Cmb_MobilePageSize->addItem(size.Title.isEmpty() ? MessageText(TVellMessageID::msgNewProjectCustom) : size.Title);
        const int row = phone ? FOldMobilePageSizeSelIndex : FOldPadPageSizeSelIndex;
        Cmb_MobilePageSize->setCurrentIndex(row);
        // Called directly because the signals are blocked, and so also when the row number has not
        // changed.
        SizeListChanged(row);
        break;
    }
    case TVellPlatform::MtWeb:
        Num_Width->setMaximum(3000);
        Num_Height->setMaximum(6000);
        LoadDefaultSize(stored.WebDefaultSize, 1100, 6000);
        FocusWidth();
        break;
    case TVellPlatform::MtCustom:
        Num_Width->setMaximum(6000);
        Num_Height->setMaximum(6000);
        LoadDefaultSize(stored.CustomDefaultSize, 640, 480);
        FocusWidth();
        break;
    // The boxes keep the previous platform's numbers here. ProjectParams ignores them, and
    // StoreDefaultSize saves nothing for these two platforms.
    case TVellPlatform::MtDesktop:
    case TVellPlatform::MtBlank:
        break;
    }
}

// Applies one row of the device list to the boxes, the mobile type and the remembered row. Phones
// and pads remember their rows separately, so switching tiles back and forth restores each choice.
void TFrm_NewProject::SizeListChanged(int row)
{
    const bool phone = FPlatform == TVellPlatform::MtMobile;
    if (!phone && FPlatform != TVellPlatform::MtPad)
        return;
    const QList<TMobileSize>& sizes = phone ? MobileSizes() : PadSizes();
    if (row < 0 || row >= sizes.size())
        return;
    // The phone list has six rows, so row 5 is the custom one; in the pad list it is row 3.
    const bool custom = row == sizes.size() - 1;
    Lay_WidthHeight->setVisible(custom);
    if (custom) {
        const TProjectData& stored = *AppOption()->Project();
        // The custom row starts from the size last stored for the device, which can be a preset:
        // leaving the phone tile with 375 x 812 chosen makes that the next custom size.
        if (phone)
            LoadDefaultSize(stored.MobileDefaultSize, 360, 640);
        else
            LoadDefaultSize(stored.PadDefaultSize, 768, 1024);
        FocusWidth();
    } else {
        Num_Width->setValue(sizes[row].Width);
        Num_Height->setValue(sizes[row].Height);
    }
    FMobileType = sizes[row].MobileType;
    (phone ? FOldMobilePageSizeSelIndex : FOldPadPageSizeSelIndex) = row;
    // A box sends no change signal when it is given the value it already has, so the members are
    // refreshed explicitly.
    ReadBoxes();
}

// Zero in both directions means that no size was stored yet, and the fallback is used. If just one
// side is zero the pair counts as stored, and the box lifts the zero to its minimum of 200. The
// caller sets the limits beforehand.
void TFrm_NewProject::LoadDefaultSize(const QSize& stored, int fallbackWidth, int fallbackHeight)
{
    const bool none = stored.width() == 0 && stored.height() == 0;
    Num_Width->setValue(none ? fallbackWidth : stored.width());
    Num_Height->setValue(none ? fallbackHeight : stored.height());
    ReadBoxes();
}

// Puts the cursor before the first digit with nothing selected, so that typing adds to the number
// instead of replacing it. Without an inner line edit, just the focus moves.
void TFrm_NewProject::FocusWidth()
{
    Num_Width->setFocus();
    if (auto* edit = Num_Width->findChild<QLineEdit*>()) {
        edit->deselect();
        edit->setCursorPosition(0);
    }
}

// Mirrors the boxes in whole numbers. ProjectParams and StoreDefaultSize read the boxes themselves
// and do not depend on this copy.
void TFrm_NewProject::ReadBoxes()
{
    FWidth = qRound(Num_Width->value());
    FHeight = qRound(Num_Height->value());
}

// Const for the dialog, but it changes the shared program options. The platform is a parameter
// because on a tile change the size belongs to the tile being left, not to the one now selected.
void TFrm_NewProject::StoreDefaultSize(TVellPlatform platform) const
{
    const QSize size(qRound(Num_Width->value()), qRound(Num_Height->value()));
    TProjectData& stored = *AppOption()->Project();
    switch (platform) {
    case TVellPlatform::MtMobile:
        stored.MobileDefaultSize = size;
        break;
    case TVellPlatform::MtPad:
        stored.PadDefaultSize = size;
        break;
    case TVellPlatform::MtWeb:
        stored.WebDefaultSize = size;
        break;
    case TVellPlatform::MtCustom:
        stored.CustomDefaultSize = size;
        break;
    case TVellPlatform::MtDesktop:
    case TVellPlatform::MtBlank:
        break;
    }
}

// Writes the size into the boxes and leaves FMobileType as the device row set it. The largest
// number in the table is 1440, below the phone limit of 2000, so no entry is clipped.
void TFrm_NewProject::ChooseMoreSize(int index)
{
    if (index < 0 || index >= MoreSizes().size())
        return;
    Num_Width->setValue(MoreSizes()[index].Width);
    Num_Height->setValue(MoreSizes()[index].Height);
    ReadBoxes();
    FocusWidth();
}

// Works the parameters out from the controls on each call and changes nothing in the dialog, so it
// can be called repeatedly.
TVellProjectParams TFrm_NewProject::ProjectParams() const
{
    TVellProjectParams params = FProjectParams;
    const TVellPlatform platform = PlatformGroup->SelectedPlatform();
    const bool landscape = Chk_landscape->isChecked();
    params.VellPlatform = platform;
    params.ScreenOrientation = landscape ? TVellScreenOrientation::MoLandscape : TVellScreenOrientation::MoPortrait;
    int width = qRound(Num_Width->value());
    int height = qRound(Num_Height->value());
    switch (platform) {
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad: {
        // The orientation decides which side is the width, whatever order the numbers were entered
        // in. With landscape ticked, 375 x 812 becomes 812 x 375; without it, an entered 900 x 500
        // becomes 500 x 900.
        const int shortSide = qMin(width, height);
        const int longSide = qMax(width, height);
        width = landscape ? longSide : shortSide;
        height = landscape ? shortSide : longSide;
        break;
    }
    case TVellPlatform::MtWeb:
        // The box accepts widths from 200, but a web page gets at least 500: an entered 300
        // becomes 500. The height is taken as entered.
        width = qBound(500, width, 3000);
        break;
    case TVellPlatform::MtDesktop:
        width = 800;
        height = 600;
        break;
    case TVellPlatform::MtBlank:
        width = 6000;
        height = 6000;
        break;
    case TVellPlatform::MtCustom:
        break;
    }
    params.FDefaultPageSize = QSize(width, height);
    if (platform == TVellPlatform::MtMobile)
        params.PageRatio = 16.0f / 9.0f;
    const bool device = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
    // FMobileType keeps its value from the last device tile, so it must not be passed on for the
    // other platforms.
    params.FMobileType = device ? FMobileType : TVellMobileType::mmtNone;
    params.FProjectTitle = Edt_Title->text().trimmed();
    return params;
}

// ---- Team project name.

bool TFrm_NewProject::IsValidProjectName(const QString& name)
{
    // A dot is refused at either end but allowed inside: "v1.2" passes, ".v1" and "v1." do not.
    // Callers trim the name first; blanks are not checked here.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        return false;
    // These are the characters that Windows does not accept in file names.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        if (name.contains(c))
            return false;
    return true;
}

// An empty text hides the label, so callers clear the warning by passing an empty string.
void TFrm_NewProject::ShowNameWarning(const QString& text)
{
    Lab_NameWarning->setText(text);
    Lab_NameWarning->setVisible(!text.isEmpty());
}

// Runs while the user types. An emptied field disables OK without a warning, since the user may be
// about to enter a new name; done has a message of its own for that case.
void TFrm_NewProject::CheckProjectName()
{
    if (FProjectType != TVellProjectType::ptTeamProject)
        return;
    const QString name = Edt_Title->text().trimmed();
    const bool valid = IsValidProjectName(name);
    Btn_OK->setEnabled(valid);
    ShowNameWarning(valid || name.isEmpty() ? QString() : MessageText(TVellMessageID::msgEnterpriseProjectTreeRenameInvalid));
}

// Checks the team project's name once more, because CheckProjectName runs only on typing.
// Returning before the base class is called keeps the dialog open, with the field focused and the
// reason shown.
void TFrm_NewProject::done(int result)
{
    if (FProjectType == TVellProjectType::ptTeamProject && (result == mrOk || result == 6)) {
        const QString name = Edt_Title->text().trimmed();
        if (name.isEmpty() || !IsValidProjectName(name)) {
            Edt_Title->setFocus();
            ShowNameWarning(MessageText(name.isEmpty() ? TVellMessageID::msgEnterpriseProjectTreePleaseInputNewProjectName
                                                : TVellMessageID::msgEnterpriseProjectTreeRenameInvalid));
            return;
        }
    }
    // Cancelling or opening a template does not store the size in the boxes; sizes stored earlier
    // by a change of tile remain.
    if (result == mrOk)
        StoreDefaultSize(FPlatform);
    // The download's callbacks refer to this dialog: none may run after it closed.
    CancelDownload();
    TFrm_Dialog::done(result);
}

// ---- The template view.

bool TFrm_NewProject::IsTemplateView() const
{
    // Asks for the explicit hidden flag rather than isVisible, which would be false as long as the
    // dialog itself is not on screen. The null test gives false before the view has been created.
    return Lay_Template && !Lay_Template->isHidden();
}

// Switches the views and brings the button caption and title into line with them.
void TFrm_NewProject::ToggleView()
{
    const bool toTemplates = !IsTemplateView();
    FTemplateZoomer->HideDetails();
    Lay_NewProject->setVisible(!toTemplates);
    Lay_Template->setVisible(toTemplates);
    // The list is built for the current platform, so the tiles are locked while it shows;
    // otherwise a new tile would leave templates of the old platform in the list.
    PlatformGroup->setEnabled(!toTemplates);
    Btn_Cancel->setText(MessageText(toTemplates ? TVellMessageID::msgReturn : TVellMessageID::msgTemplateCreateFromTemplate));
    UpdateTitle();
    // Rebuilt on each entry because platform or orientation may have changed in the size form. The
    // categories come first: they reset FCategoryID, which the list filter reads.
    if (toTemplates) {
        BuildCategories();
        BuildTemplateList();
    }
}

// The category -2 stands for all categories. A template is left out when either of its versions is
// newer than the readable one: project version "2.9" passes, "3.0" does not.
bool TFrm_NewProject::TemplateMatches(const TTemplateEntry& entry, TVellPlatform platform, bool landscape, int categoryID)
{
    return entry.Type == TTemplateType::ttProjectTemplate && entry.Platform == platform && entry.IsLandscape == landscape &&
           (categoryID == -2 || entry.CategoryID == categoryID) &&
           CompareVersionText(entry.ProjectVersion, ReadableProjectVersion) <= 0 &&
           CompareVersionText(entry.PageVersion, ReadablePageVersion) <= 0;
}

// Offers a category only if at least one template in it passes the current filter, so that no
// choice leads to a list holding nothing but the blank row. Each item carries the category's ID as
// its data, which CategoryChosen reads back.
void TFrm_NewProject::BuildCategories()
{
    FCategoryID = -2;
    Cmb_Category->clear();
    Cmb_Category->addItem(MessageText(TVellMessageID::msgTemplateCategoryAll), -2);
    const QList<TTemplateEntry> templates = FCatalogue->TemplateList();
    for (const TTemplateCategoryEntry& category : FCatalogue->ProjectCategoryList()) {
        const bool used = std::any_of(templates.begin(), templates.end(), [&](const TTemplateEntry& entry) {
            return TemplateMatches(entry, FPlatform, FIsLandscapte, -2) && entry.CategoryID == category.ID;
        });
        if (used)
            Cmb_Category->addItem(category.Title, category.ID);
    }
    // Selects the entry for all categories, matching the -2 set above; this does not trigger
    // CategoryChosen.
    Cmb_Category->setCurrentIndex(0);
}

void TFrm_NewProject::CategoryChosen(int row)
{
    FCategoryID = row < 0 ? -1 : Cmb_Category->itemData(row).toInt();
    BuildTemplateList();
}

// Rebuilds list and FListed together, so that row n of the list stays FListed[n - 1].
// SelectedTemplate, ShowTemplateDetails and the thumbnail callback rely on that.
void TFrm_NewProject::BuildTemplateList()
{
    FTemplateZoomer->HideDetails();
    Lst_Template->setUpdatesEnabled(false);
    // Pending thumbnails belong to the old rows, so they are cancelled before the rows go.
    CancelThumbs();
    Lst_Template->clear();
    FListed.clear();
    // The blank row is added first and is always row 0. The list widget passed as parent takes
    // ownership of the item.
    new QListWidgetItem(TTemplateListItem::StandIn(true), MessageText(TVellMessageID::msgTemplateEmpty), Lst_Template);
    for (const TTemplateEntry& entry : FCatalogue->TemplateList())
        if (TemplateMatches(entry, FPlatform, FIsLandscapte, FCategoryID)) {
            // Entry and row are both in place before the thumbnail is requested, so a picture
            // delivered at once would already find its row.
            FListed.append(entry);
            new QListWidgetItem(TTemplateListItem::ThumbnailFromFile(entry.ThumbFile), entry.Title, Lst_Template);
            if (entry.HasThumb && !QFileInfo(entry.ThumbFile).isFile())
                RequestThumb(entry);
        }
    // Selecting the blank row means that OK creates an empty project until a template is picked.
    Lst_Template->setCurrentRow(0);
    Lst_Template->setUpdatesEnabled(true);
}

// A thumbnail not on disk yet is fetched once; its row shows it when it
// arrives, unless the list was rebuilt or the dialog closed (the request is
// cancelled then).
void TFrm_NewProject::RequestThumb(const TTemplateEntry& entry)
{
    // The callback keeps its own copy of the ID and looks the row up when the picture arrives,
    // instead of holding on to the entry or an item. A failed download leaves the icon as it is.
    const QString id = entry.ID;
    auto arrived = [this, id](int code, const QString&, const QString& file) {
        if (code != 0)
            return;
        for (int i = 0; i < FListed.size(); ++i)
            if (FListed[i].ID == id)
                if (QListWidgetItem* item = Lst_Template->item(i + 1))
                    item->setIcon(TTemplateListItem::ThumbnailFromFile(file));
    };
    // A null result means there is nothing to cancel later, so it is not kept.
    if (std::shared_ptr<ITemplateDownload> download = FCatalogue->DownloadThumb(entry, arrived))
        FThumbs.push_back(std::move(download));
}

// The member is emptied before the first Cancel, so a callback running during the loop cannot
// change the list being walked through.
void TFrm_NewProject::CancelThumbs()
{
    for (const std::shared_ptr<ITemplateDownload>& download : std::exchange(FThumbs, {}))
        download->Cancel();
}

// Gives an empty row when nothing is selected or a download is running. The blank entry and
// templates whose file is on disk are offered for creation, the others for download, which matches
// what CreateClick will do.
TTemplateListMenu::TRow TFrm_NewProject::MenuRow() const
{
    if (Lst_Template->currentRow() < 0 || FDownloading)
        return {};
    const TTemplateEntry* entry = SelectedTemplate();
    const bool ready = !entry || (!entry->LocalFile.isEmpty() && QFileInfo(entry->LocalFile).isFile());
    return {true, MessageText(ready ? TVellMessageID::msgTemplateCreate : TVellMessageID::msgTemplateDownload),
            entry ? entry->ViewURL : QString()};
}

// Gives null for the blank row and for no selection. The pointer refers into FListed and is valid
// only until BuildTemplateList runs again.
const TTemplateEntry* TFrm_NewProject::SelectedTemplate() const
{
    const int row = Lst_Template->currentRow();
    return row >= 1 && row - 1 < FListed.size() ? &FListed[row - 1] : nullptr;
}

// Shared by the OK button, the double-click and the list's menu. The size form and the blank row
// both end with mrOk, and the caller then uses ProjectParams; a template ends with mrOpenTemplate
// and its path in FFilePath.
void TFrm_NewProject::CreateClick()
{
    const TTemplateEntry* entry = IsTemplateView() ? SelectedTemplate() : nullptr;
    if (!entry) {
        done(mrOk);
        return;
    }
    // The file is looked for on disk each time, because a recorded path may point to a file that
    // has since been removed; it is then downloaded again.
    if (!entry->LocalFile.isEmpty() && QFileInfo(entry->LocalFile).isFile()) {
        FFilePath = entry->LocalFile;
        done(mrOpenTemplate);
        return;
    }
    StartDownload(*entry);
}

// Locks the list and the OK button so that no second download can be started from them, and leaves
// the rest to the callbacks.
void TFrm_NewProject::StartDownload(const TTemplateEntry& entry)
{
    CancelDownload();
    Lay_Template->setEnabled(false);
    Btn_OK->setEnabled(false);
    AniIndicator_Progress->setValue(0);
    AniIndicator_Progress->show();
    auto progress = [this](int percent) { AniIndicator_Progress->setValue(percent); };
    auto finished = [this](int code, const QString& message, const QString& localFile) {
        // The download object stays until the next download or the dialog
        // goes: it is the one calling here.
        FDownloading = false;
        // The controls are released before the result is examined, so after an error message or a
        // missing file the dialog is usable again and the user can retry.
        Lay_Template->setEnabled(true);
        Btn_OK->setEnabled(true);
        AniIndicator_Progress->hide();
        if (code != 0) {
            TAlert::Ok(message);
            return;
        }
        // The path is set before done, since the caller reads it once the dialog has closed.
        if (QFileInfo(localFile).isFile()) {
            FFilePath = localFile;
            done(mrOpenTemplate);
        }
    };
    // Set before the call, because the finished callback clears it and might run before Download
    // returns; set afterwards, the flag would then stay on.
    FDownloading = true;
    std::shared_ptr<ITemplateDownload> download = FCatalogue->Download(entry, progress, finished);
    FDownload = std::move(download);
}

// Can be called with no download running. The member is cleared before Cancel is called, so a
// nested call finds nothing left to cancel, while the local pointer keeps the object alive until
// Cancel returns.
void TFrm_NewProject::CancelDownload()
{
    FDownloading = false;
    if (std::shared_ptr<ITemplateDownload> download = std::exchange(FDownload, nullptr))
        download->Cancel();
}
