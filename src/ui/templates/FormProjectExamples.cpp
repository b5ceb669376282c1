/*
 * Lets the user pick an example project and leaves the path of its local file in FFilePath.
 * Choices flow downwards: a platform tile sets the sizes, a size sets the categories, and
 * BuildList shows the examples that pass ExampleMatches for all three. The same rebuild runs once
 * more when the server's lists arrive after the first show. Open closes the dialog with a file
 * already on disk or downloads it first, and Downloaded then finishes the job.
 */
#include "ui/templates/FormProjectExamples.h"

#include "model/templates/UTemplateManager.h"
#include "ui/templates/FrameTemplateZoomer.h"
#include "ui/templates/UTemplateListHover.h"
#include "ui/templates/UPlatformItemGroup.h"
#include "ui/templates/UTemplateListItem.h"
#include "ui/templates/UTemplateListMenu.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The row number in the size box is the index into this list, so both must keep the same order:
// row 1 is the 414 x 736 entry. Title is what the user sees, while Width and Height are what
// examples are compared with.
const QList<TExampleSize>& TFrm_ProjectExamples::PhoneSizes()
{
    static const QList<TExampleSize> sizes{
        {QStringLiteral("iPhone 6, 6S, 7 | 375 x 667"), 375, 667},
        {QStringLiteral("iPhone 6+, 6S+, 7+ | 414 x 736"), 414, 736},
        {QStringLiteral("iPhone 5, 5S, 5C, SE | 320 x 568"), 320, 568},
        {QStringLiteral("Android | 360 x 640"), 360, 640},
    };
    return sizes;
}

const QList<TExampleSize>& TFrm_ProjectExamples::TabletSizes()
{
    static const QList<TExampleSize> sizes{
        {QStringLiteral("iPad Mini, Air | 768 x 1024"), 768, 1024},
        {QStringLiteral("iPad Pro | 1024  x 1366"), 1024, 1366},
        {QStringLiteral("Tablet | 800 x 1280"), 800, 1280},
    };
    return sizes;
}

TFrm_ProjectExamples::TFrm_ProjectExamples(TTemplateManager& catalogue, QWidget* parent)
    : TFrm_Dialog(parent), FCatalogue(catalogue)
{
    setObjectName(QStringLiteral("Frm_ProjectExamples"));
    CreateControls();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgStartupOpenProjectFromExamples));
    SetClientSize(1010, 660);
    // The handler is set before the first tile is selected, so that this selection can run
    // PlatformChanged, which fills the size box, the categories and the list.
    PlatformGroup->OnSelectionChange = [this](int newIndex, int) { PlatformChanged(newIndex); };
    PlatformGroup->SetSelectedIndex(0);
}

TFrm_ProjectExamples::~TFrm_ProjectExamples()
{
    FDownloadOwner.reset();
}

void TFrm_ProjectExamples::CreateControls()
{
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 10, 20, 20);
    PlatformGroup = new TPlatformItemGroup(ClientArea());
    const std::pair<TVellPlatform, TVellMessageID> tiles[] = {
        {TVellPlatform::MtMobile, TVellMessageID::msgNewProjectMobile},
        {TVellPlatform::MtPad, TVellMessageID::msgNewProjectTabletpc},
        {TVellPlatform::MtWeb, TVellMessageID::msgNewProjectWeb},
        {TVellPlatform::MtDesktop, TVellMessageID::msgNewProjectDesktop},
    };
    for (const auto& [platform, text] : tiles)
        PlatformGroup->AddTile(platform, MessageText(text));
    column->addWidget(PlatformGroup);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(MessageText(TVellMessageID::msgTemplateCategory), ClientArea()));
    Cmb_Category = new QComboBox(ClientArea());
    Cmb_Category->setObjectName(QStringLiteral("Cmb_Category"));
    Cmb_Category->setFixedWidth(220);
    connect(Cmb_Category, &QComboBox::activated, this, [this](int row) {
        FCategoryID = row < 0 ? -1 : Cmb_Category->itemData(row).toInt();
        BuildList();
    });
    filters->addWidget(Cmb_Category);
    filters->addSpacing(30);
    // Holds the label and the size box together, so that PlatformChanged can hide both at once.
    Lay_Size = new QWidget(ClientArea());
    auto* sizeRow = new QHBoxLayout(Lay_Size);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(new QLabel(MessageText(TVellMessageID::msgNewProjectPageSize), Lay_Size));
    Cmb_PageSize = new QComboBox(Lay_Size);
    Cmb_PageSize->setObjectName(QStringLiteral("Cmb_PageSize"));
    Cmb_PageSize->setFixedWidth(260);
    connect(Cmb_PageSize, &QComboBox::activated, this, [this](int row) { SizeChanged(row); });
    sizeRow->addWidget(Cmb_PageSize);
    filters->addWidget(Lay_Size);
    filters->addStretch(1);
    AniIndicator_Progress = new QProgressBar(ClientArea());
    AniIndicator_Progress->setRange(0, 100);
    AniIndicator_Progress->setFixedWidth(160);
    AniIndicator_Progress->hide();
    filters->addWidget(AniIndicator_Progress);
    column->addLayout(filters);
    Lst_Examples = new QListWidget(ClientArea());
    Lst_Examples->setObjectName(QStringLiteral("Lst_Examples"));
    Lst_Examples->setViewMode(QListView::IconMode);
    Lst_Examples->setIconSize(QSize(TTemplateListItem::ThumbSize, TTemplateListItem::ThumbSize));
    Lst_Examples->setGridSize(QSize(220, 240));
    Lst_Examples->setResizeMode(QListView::Adjust);
    Lst_Examples->setMovement(QListView::Static);
    Lst_Examples->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #B9B9B9; }"));
    connect(Lst_Examples, &QListWidget::itemDoubleClicked, this, [this] { Open(); });
    connect(Lst_Examples, &QListWidget::currentRowChanged, this, [this](int row) { Btn_OK->setEnabled(row >= 0); });
    column->addWidget(Lst_Examples, 1);
    // The menu asks MenuRow through a callback, so it can see the selection of the moment, and its
    // action goes through Open like a double click or the button.
    Pop_Example = new TTemplateListMenu(*Lst_Examples, [this] { return MenuRow(); }, [this] { Open(); });
    Pop_Example->setObjectName(QStringLiteral("Pop_Example"));
    // Lies over the list, outside the layout; 970 is the 1010 given to SetClientSize less the
    // column's margins of 20 left and right.
    Txt_NoExample = new QLabel(MessageText(TVellMessageID::msgTemplateNoSampleHint), Lst_Examples);
    Txt_NoExample->setObjectName(QStringLiteral("Txt_NoExample"));
    Txt_NoExample->setAlignment(Qt::AlignCenter);
    Txt_NoExample->setGeometry(0, 100, 970, 40);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Btn_OK = new QPushButton(MessageText(TVellMessageID::msgTemplateOpen), ClientArea());
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(MessageText(TVellMessageID::msgCancel), ClientArea());
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Open(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    bottom->addWidget(Btn_OK);
    bottom->addWidget(Btn_Cancel);
    column->addLayout(bottom);
    Zoomer = new TFrame_TemplateZoomer(FCatalogue, this);
    new TTemplateListHover(
        *Lst_Examples, *Zoomer,
        [this](QListWidgetItem& item) {
            Zoomer->SetSource(&static_cast<TTemplateListItem&>(item).Template());
            return Zoomer->isVisible();
        },
        [this] { return Cmb_Category->view()->isVisible() || Cmb_PageSize->view()->isVisible(); });
}

// On phones and tablets both sides must match: with 375 x 667 chosen, a 375 wide example of
// another height is left out. For other platforms width and height are ignored, so callers may
// pass whatever they last held.
bool TFrm_ProjectExamples::ExampleMatches(const TAbstractTemplate& entry, TVellPlatform platform, int width, int height,
                                          int categoryID)
{
    if (entry.TemplateType() != TVellTemplateType::ttSampleTemplate || entry.TemplatePlatform != platform)
        return false;
    if (categoryID != -2 && entry.CategoryID != categoryID)
        return false;
    if (!IsTemplateVersionReadable(entry.ProjectVersion, entry.PageVersion))
        return false;
    if (platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad)
        return entry.TemplateWidth == width && entry.TemplateHeight == height;
    return true;
}

// Filling the size box from code does not send activated, so SizeChanged is called by hand at the
// end. It rebuilds the categories and the list for every platform, with or without a size.
void TFrm_ProjectExamples::PlatformChanged(int index)
{
    FPlatform = PlatformGroup->SelectedPlatform();
    const bool phone = FPlatform == TVellPlatform::MtMobile;
    const bool sized = phone || FPlatform == TVellPlatform::MtPad;
    Lay_Size->setVisible(sized);
    Cmb_PageSize->clear();
    if (sized) {
        for (const TExampleSize& size : phone ? PhoneSizes() : TabletSizes())
            Cmb_PageSize->addItem(size.Title);
        Cmb_PageSize->setCurrentIndex(0);
    }
    // With -1 no size is taken over: FWidth and FHeight keep their old values, which
    // ExampleMatches does not compare for these platforms.
    SizeChanged(sized ? 0 : -1);
    Q_UNUSED(index);
}

void TFrm_ProjectExamples::SizeChanged(int row)
{
    const QList<TExampleSize>& sizes = FPlatform == TVellPlatform::MtMobile ? PhoneSizes() : TabletSizes();
    if (row >= 0 && row < sizes.size() && (FPlatform == TVellPlatform::MtMobile || FPlatform == TVellPlatform::MtPad)) {
        FWidth = sizes[row].Width;
        FHeight = sizes[row].Height;
    }
    // The order matters: BuildCategories sets FCategoryID back to -2 and BuildList filters with
    // it. The other way round, the list could still show one category while the box says all.
    BuildCategories();
    BuildList();
}

// A chosen category is dropped here, because it may have no example at the new size. Callers must
// follow with BuildList, as nothing here touches the list.
void TFrm_ProjectExamples::BuildCategories()
{
    FCategoryID = -2;
    Cmb_Category->clear();
    Cmb_Category->addItem(MessageText(TVellMessageID::msgTemplateCategoryAll), -2);
    for (const TTemplateTypeIDItem& category : FCatalogue.SampleCategoryList()) {
        // The -2 switches off the category test inside ExampleMatches, so this finds out whether
        // any example of the current platform and size belongs to the category. Categories without
        // one are left out.
        const bool used = std::any_of(FCatalogue.TemplateList().begin(), FCatalogue.TemplateList().end(), [&](const TAbstractTemplate& t) {
            return ExampleMatches(t, FPlatform, FWidth, FHeight, -2) && t.CategoryID == category.ID;
        });
        if (used)
            Cmb_Category->addItem(category.TypeTitle, category.ID);
    }
    Cmb_Category->setCurrentIndex(0);
}

void TFrm_ProjectExamples::BuildList()
{
    // Hovering gave the zoomer a pointer to a template taken from a list item, so it is cleared
    // before the items are deleted.
    Zoomer->SetSource(nullptr);
    Lst_Examples->setUpdatesEnabled(false);
    Lst_Examples->clear();
    for (const TAbstractTemplate& entry : FCatalogue.TemplateList())
        if (ExampleMatches(entry, FPlatform, FWidth, FHeight, FCategoryID))
            new TTemplateListItem(FCatalogue, entry, Lst_Examples);
    const bool any = Lst_Examples->count() > 0;
    if (any)
        Lst_Examples->setCurrentRow(0);
    Txt_NoExample->setVisible(!any);
    Btn_OK->setEnabled(any);
    Lst_Examples->setUpdatesEnabled(true);
}

void TFrm_ProjectExamples::Open()
{
    auto* item = static_cast<TTemplateListItem*>(Lst_Examples->currentItem());
    // A set FDownloadOwner means a download is running. The platform, size and category choices
    // stay usable meanwhile, and BuildList enables the button again, so this check is what stops a
    // second start.
    if (!item || FDownloadOwner)
        return;
    const TAbstractTemplate entry = item->Template();
    const QString localFile = entry.LocalFilePath(FCatalogue.TemplatesFolder());
    if (entry.IsDownload(FCatalogue.TemplatesFolder())) {
        FFilePath = localFile;
        done(mrOpen);
        return;
    }
    Lst_Examples->setEnabled(false);
    Btn_OK->setEnabled(false);
    AniIndicator_Progress->setValue(0);
    AniIndicator_Progress->show();
    FDownloadOwner = std::make_unique<Rtl::TFreeNotifier>();
    FCatalogue.DownloadTemplate(
        FDownloadOwner.get(), entry,
        [this, id = entry.ID](int percent) {
            AniIndicator_Progress->setValue(percent);
            auto* current = static_cast<TTemplateListItem*>(Lst_Examples->currentItem());
            // After a rebuild another example may be selected, or none, so the item shows progress
            // only while the same ID is current.
            if (current && current->Template().ID == id)
                current->SetProcess(percent);
        },
        [this, localFile](const TCallbackInfo& info) { Downloaded(info, localFile); });
}

void TFrm_ProjectExamples::Downloaded(const TCallbackInfo& info, const QString& localFile)
{
    // The download running this handler is freed once the handler returns.
    FDownloadOwner.reset();
    Lst_Examples->setEnabled(true);
    AniIndicator_Progress->hide();
    Btn_OK->setEnabled(Lst_Examples->currentRow() >= 0);
    // Success needs both a code of 0 and the file on disk. Otherwise the user sees the server's
    // text, or the program's own message if the code was 0, and can try again in the open dialog.
    if (info.Code != 0 || !QFileInfo(localFile).isFile()) {
        TAlert::Ok(info.Code != 0 ? info.ServerInfo : MessageText(TVellMessageID::msgTemplateDownloadProjectFailedHint));
        return;
    }
    FFilePath = localFile;
    done(mrOpen);
}

void TFrm_ProjectExamples::done(int result)
{
    // Cancels a running download before the dialog closes; after Downloaded the owner is already
    // empty and this does nothing.
    FDownloadOwner.reset();
    TFrm_Dialog::done(result);
}

void TFrm_ProjectExamples::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (FAsked)
        return;
    FAsked = true;
    // The categories first: the list is built once both have arrived.
    FCatalogue.GetTemplateCategory(&FCalls, [this] {
        // FCalls owns both requests, so freeing the download's owner does not end them. The
        // rebuild that follows sets the category back to all but keeps the platform and the size.
        FCatalogue.GetSampleListFromServer(&FCalls, [this] {
            BuildCategories();
            BuildList();
        });
    });
}


TTemplateListMenu::TRow TFrm_ProjectExamples::MenuRow() const
{
    auto* item = static_cast<TTemplateListItem*>(Lst_Examples->currentItem());
    // The list is disabled while a download runs, so the menu then gets an empty row, as if
    // nothing were selected.
    if (!item || !Lst_Examples->isEnabled())
        return {};
    const bool downloaded = item->Template().IsDownload(FCatalogue.TemplatesFolder());
    return {true, MessageText(downloaded ? TVellMessageID::msgTemplateOpen : TVellMessageID::msgTemplateDownload),
            item->Template().ViewURL};
}
