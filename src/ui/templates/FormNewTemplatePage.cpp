/*
 * Lets the user pick one page template and leaves the path of its local file in FFilePath. The
 * constructor fills the dialog from what the catalogue already holds, and the first show asks the
 * server and fills it again. A category choice or a search goes through FillTemplates, which
 * rebuilds the list with IsTemplateShown as the filter. Choose closes the dialog at once if the
 * file is already there, or starts a download that ends in Downloaded.
 */
#include "ui/templates/FormNewTemplatePage.h"

#include "model/templates/UTemplateManager.h"
#include "ui/templates/FrameTemplateZoomer.h"
#include "ui/templates/UTemplateListHover.h"
#include "ui/templates/UTemplateListItem.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The catalogue is kept by reference and used again in the destructor, so it must outlive the
// dialog. CreateControls has to run before FillCategories, which writes to the boxes and the list.
TFrm_NewTemplatePage::TFrm_NewTemplatePage(TTemplateManager& catalogue, TVellPlatform platform, int pageWidth, QWidget* parent)
    : TFrm_Dialog(parent), FCatalogue(catalogue), FPlatform(platform), FPageWidth(pageWidth)
{
    setObjectName(QStringLiteral("Frm_NewTemplatePage"));
    CreateControls();
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetTitle(MessageText(TVellMessageID::msgTemplateCreatePageTitle));
    SetClientSize(1010, 630);
    FillCategories();
}

TFrm_NewTemplatePage::~TFrm_NewTemplatePage()
{
    // Ends a running download first, while the dialog's controls and the catalogue's page template
    // data still exist.
    FDownloadOwner.reset();
    FCatalogue.CleanPageTemplateInfo();
}

void TFrm_NewTemplatePage::CreateControls()
{
    auto* outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    Lay_Background = new QWidget(ClientArea());
    outer->addWidget(Lay_Background);
    auto* column = new QVBoxLayout(Lay_Background);
    column->setContentsMargins(20, 20, 20, 20);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(MessageText(TVellMessageID::msgTemplateCategory), Lay_Background));
    Cmb_Category = new QComboBox(Lay_Background);
    Cmb_Category->setObjectName(QStringLiteral("Cmb_Category"));
    Cmb_Category->setFixedWidth(240);
    connect(Cmb_Category, &QComboBox::activated, this, [this](int row) { CategoryChosen(row); });
    top->addWidget(Cmb_Category);
    top->addSpacing(30);
    Edt_Search = new QLineEdit(Lay_Background);
    Edt_Search->setObjectName(QStringLiteral("Edt_Search"));
    Edt_Search->setPlaceholderText(MessageText(TVellMessageID::msgSearch));
    top->addWidget(Edt_Search, 1);
    Btn_Search = new QPushButton(MessageText(TVellMessageID::msgSearch), Lay_Background);
    Btn_Search->setObjectName(QStringLiteral("Btn_Search"));
    Btn_Search->setEnabled(false);
    top->addWidget(Btn_Search);
    // Blank text counts as no search: three spaces leave the button disabled. Return checks the
    // same button state, so both ways into a search obey one rule.
    connect(Edt_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { Btn_Search->setEnabled(!text.trimmed().isEmpty()); });
    connect(Btn_Search, &QPushButton::clicked, this, [this] { FillTemplates(Edt_Search->text().trimmed()); });
    connect(Edt_Search, &QLineEdit::returnPressed, this, [this] {
        if (Btn_Search->isEnabled())
            FillTemplates(Edt_Search->text().trimmed());
    });
    column->addLayout(top);
    column->addSpacing(20);
    Lst_Template = new QListWidget(Lay_Background);
    Lst_Template->setObjectName(QStringLiteral("Lst_Template"));
    Lst_Template->setViewMode(QListView::IconMode);
    Lst_Template->setIconSize(QSize(TTemplateListItem::ThumbSize, TTemplateListItem::ThumbSize));
    Lst_Template->setGridSize(QSize(220, 240));
    Lst_Template->setResizeMode(QListView::Adjust);
    Lst_Template->setMovement(QListView::Static);
    Lst_Template->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #CCCCCC; }"));
    connect(Lst_Template, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    // The handler uses Btn_OK, which is created further down. The list is still empty until then,
    // so no row change can arrive too early.
    connect(Lst_Template, &QListWidget::currentRowChanged, this, [this](int row) { Btn_OK->setEnabled(row >= 0); });
    column->addWidget(Lst_Template, 1);
    // The hint is a child of the list and lies outside the layout, so its place is set by hand:
    // 970 is the client width of 1010 less two margins of 20.
    Txt_NoTemplate = new QLabel(MessageText(TVellMessageID::msgTemplateNoPageHint), Lst_Template);
    Txt_NoTemplate->setObjectName(QStringLiteral("Txt_NoTemplate"));
    Txt_NoTemplate->setAlignment(Qt::AlignCenter);
    Txt_NoTemplate->setGeometry(0, 100, 970, 40);
    auto* bottom = new QHBoxLayout;
    AniIndicator_Progress = new QProgressBar(Lay_Background);
    AniIndicator_Progress->setRange(0, 100);
    AniIndicator_Progress->setFixedWidth(160);
    AniIndicator_Progress->hide();
    bottom->addWidget(AniIndicator_Progress);
    bottom->addStretch(1);
    Btn_OK = new QPushButton(MessageText(TVellMessageID::msgOK), Lay_Background);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(MessageText(TVellMessageID::msgCancel), Lay_Background);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Choose(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    bottom->addWidget(Btn_OK);
    bottom->addWidget(Btn_Cancel);
    column->addSpacing(20);
    column->addLayout(bottom);
    Zoomer = new TFrame_TemplateZoomer(FCatalogue, this);
    new TTemplateListHover(
        *Lst_Template, *Zoomer,
        [this](QListWidgetItem& item) {
            // The zoomer gets the address of the item's template, which is why FillTemplates takes
            // it back before it clears the list.
            Zoomer->SetSource(&static_cast<TTemplateListItem&>(item).Template());
            return Zoomer->isVisible();
        },
        [this] { return Cmb_Category->view()->isVisible(); });
}

// A search text replaces the category test instead of adding to it: with category 5 chosen, a
// search for "LOG" also finds "Login" in category 7. The type, platform, version and width tests
// hold in both cases.
bool TFrm_NewTemplatePage::IsTemplateShown(const TAbstractTemplate& entry, TVellPlatform platform, int pageWidth, int funcID,
                                           const QString& search)
{
    if (entry.TemplateType() != TVellTemplateType::ttPageTemplate || entry.TemplatePlatform != platform)
        return false;
    if (!IsTemplateVersionReadable(entry.ProjectVersion, entry.PageVersion))
        return false;
    // A 414 wide template is left out of a 375 wide phone project, while templates for other
    // platforms pass at any width.
    if ((platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad) && entry.TemplateWidth != pageWidth)
        return false;
    if (!search.isEmpty())
        return entry.Title.toLower().contains(search.toLower());
    return funcID == -2 || entry.FuncID == funcID;
}

void TFrm_NewTemplatePage::FillCategories()
{
    FFilePath.clear();
    FFuncID = -2;
    Cmb_Category->clear();
    Cmb_Category->addItem(MessageText(TVellMessageID::msgTemplateCategoryAll), -2);
    // Row 0, all categories, stays the fallback when the remembered category is not offered.
    // Skipped categories take no row, so the row comes from count() after adding: the third entry
    // gives 3 - 1 = 2.
    int remembered = 0;
    for (const TTemplateTypeIDItem& category : FCatalogue.PageFunctionList()) {
        // The -2 switches the category filter off, so the comparison of FuncID decides. A category
        // with no template for this project would open an empty list and is not offered.
        const bool used = std::any_of(FCatalogue.TemplateList().begin(), FCatalogue.TemplateList().end(), [&](const TAbstractTemplate& t) {
            return IsTemplateShown(t, FPlatform, FPageWidth, -2) && t.FuncID == category.ID;
        });
        if (!used)
            continue;
        Cmb_Category->addItem(category.TypeTitle, category.ID);
        // The category chosen last is offered again, in this run or the next.
        if (category.ID == AppOption()->Template()->PageCategoryID)
            remembered = Cmb_Category->count() - 1;
    }
    Cmb_Category->setCurrentIndex(remembered);
    // Setting the index from code does not send activated, so the handler is called by hand.
    CategoryChosen(remembered);
    Edt_Search->clear();
    Btn_Search->setEnabled(false);
}

void TFrm_NewTemplatePage::CategoryChosen(int row)
{
    FFuncID = row < 0 ? -2 : Cmb_Category->itemData(row).toInt();
    Edt_Search->clear();
    FillTemplates();
}

void TFrm_NewTemplatePage::FillTemplates(const QString& search)
{
    // Must come before clear(), which deletes the items the zoomer's source was taken from.
    Zoomer->SetSource(nullptr);
    Lst_Template->setUpdatesEnabled(false);
    Lst_Template->clear();
    for (const TAbstractTemplate& entry : FCatalogue.TemplateList())
        if (IsTemplateShown(entry, FPlatform, FPageWidth, FFuncID, search))
            new TTemplateListItem(FCatalogue, entry, Lst_Template);
    const bool any = Lst_Template->count() > 0;
    if (any)
        Lst_Template->setCurrentRow(0);
    Txt_NoTemplate->setVisible(!any);
    Btn_OK->setEnabled(any);
    Lst_Template->setUpdatesEnabled(true);
}

TTemplateListItem* TFrm_NewTemplatePage::SelectedItem() const
{
    return static_cast<TTemplateListItem*>(Lst_Template->currentItem());
}

void TFrm_NewTemplatePage::Choose()
{
    TTemplateListItem* item = SelectedItem();
    // OK is disabled when a download starts, but a new category or search refills the list and
    // enables it again, so a running download is checked for here too.
    if (!item || FDownloadOwner)
        return;
    AppOption()->Template()->PageCategoryID = FFuncID;
    // A copy, because a refill during the download deletes the list item. The handlers below
    // capture the path and the ID by value for the same reason.
    const TAbstractTemplate entry = item->Template();
    const QString localFile = entry.LocalFilePath(FCatalogue.TemplatesFolder());
    if (entry.IsDownload(FCatalogue.TemplatesFolder())) {
        FFilePath = localFile;
        done(mrOk);
        return;
    }
    Lst_Template->setEnabled(false);
    Btn_OK->setEnabled(false);
    AniIndicator_Progress->setValue(0);
    AniIndicator_Progress->show();
    FDownloadOwner = std::make_unique<Rtl::TFreeNotifier>();
    const QString id = entry.ID;
    FCatalogue.DownloadTemplate(
        FDownloadOwner.get(), entry,
        [this, id](int percent) {
            AniIndicator_Progress->setValue(percent);
            // After a refill another template may be selected, or none, so the item shows progress
            // only while the same ID is current. The bar moves in any case.
            if (TTemplateListItem* current = SelectedItem(); current && current->Template().ID == id)
                current->SetProcess(percent);
        },
        [this, localFile](const TCallbackInfo& info) { Downloaded(info, localFile); });
}

void TFrm_NewTemplatePage::Downloaded(const TCallbackInfo& info, const QString& localFile)
{
    // The download running this handler is freed once the handler returns.
    FDownloadOwner.reset();
    Lst_Template->setEnabled(true);
    AniIndicator_Progress->hide();
    Btn_OK->setEnabled(Lst_Template->currentRow() >= 0);
    // A code of 0 is not enough, the file must also exist. After a failure the dialog stays open
    // with its controls enabled, so the user can try again.
    if (info.Code != 0 || !QFileInfo(localFile).isFile()) {
        TAlert::Ok(info.Code != 0 ? info.ServerInfo : MessageText(TVellMessageID::msgTemplateDownloadPageFailedHint));
        return;
    }
    FFilePath = localFile;
    done(mrOk);
}

void TFrm_NewTemplatePage::done(int result)
{
    // Cancel comes through here as well, so a running download is dropped before the dialog
    // closes.
    FDownloadOwner.reset();
    TFrm_Dialog::done(result);
}

void TFrm_NewTemplatePage::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    if (FAsked)
        return;
    FAsked = true;
    // The categories first: the list is filled once both have arrived.
    FCatalogue.GetTemplateCategory(&FCalls, [this] {
        // Both requests run under FCalls and not under the download's owner, so ending a download
        // leaves them alone.
        FCatalogue.GetPageListFromServer(&FCalls, [this] { FillCategories(); });
    });
}

