/*
 * Shows a page tree in one of seven output kinds and writes the result to a file. UpdateDemo is
 * the centre: it reads the controls, takes the root from ExportRoot and fills either FDiagram or
 * FText, which DoExport later saves without building again. Colour, theme and gradient changes go
 * through ApplyPictureOptions alone, which repaints the existing diagram. SetProject has to come
 * first, since building and exporting do nothing without a document. The choices are loaded from
 * the application's options in the constructor and written back when the dialog ends.
 */
#include "ui/mindmap/FormExportTree.h"

#include "ui/controls/TQxComboColorBox.h"

#include "base/core/FileUtils.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UFileReplace.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellModules.h"
#include "platform/rtl/TUrlOpener.h"
#include "model/mindmap/UPageTreePainter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using UPageTreeTextExport::TTextKind;
using UPlotvaneOptionsTypes::TProjectTreeScope;

namespace {

QString DialogText(TVellMessageID id)
{
    return MessageText(id);
}

bool IsPicture(TExportKind kind)
{
    return kind == TExportKind::etTreeViewImage || kind == TExportKind::etMindMapImage;
}

TTextKind TextKind(TExportKind kind)
{
    // Counts from etText, so etCsv (3) becomes 3 - 2 = 1. TTextKind must keep the order of the
    // text kinds here, and a picture kind would give a negative value, so callers test IsPicture
    // first.
    return TTextKind(int(kind) - int(TExportKind::etText));
}

QString Extension(TExportKind kind)
{
    return IsPicture(kind) ? QStringLiteral("png") : UPageTreeTextExport::FileExtension(TextKind(kind));
}

} // namespace

// Draws straight from the owner's FDiagram and keeps no copy, so after a change of options a
// resize and an update are enough. Only the exposed rectangle is passed on for painting.
class TFrm_ExportTree::TDiagramPreview : public QWidget {
public:
    explicit TDiagramPreview(TFrm_ExportTree& owner) : FOwner(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0xFA, 0xFA, 0xFA));
        FOwner.FDiagram.Paint(painter, event->rect());
    }

private:
    TFrm_ExportTree& FOwner;
};

TFrm_ExportTree::TFrm_ExportTree(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(DialogText(TVellMessageID::msgExportProjectTree));
    resize(960, 640);
    FKinds = new QListWidget(this);
    FKinds->setObjectName("Lst_Type");
    FKinds->setFixedWidth(145);
    // The rows must follow the order of TExportKind, because Kind casts the row number: row 3 is
    // etCsv.
    for (TVellMessageID id : {TVellMessageID::msgExportTreeKind_TreeView, TVellMessageID::msgExportTreeKind_MindMap,
                              TVellMessageID::msgExportTreeKind_Text, TVellMessageID::msgExportTreeKind_Csv,
                              TVellMessageID::msgExportTreeKind_Html, TVellMessageID::msgExportTreeKind_MarkDown,
                              TVellMessageID::msgExportTreeKind_XML}) {
        auto* item = new QListWidgetItem(DialogText(id), FKinds);
        item->setSizeHint(QSize(140, 40));
    }
    FInfo = new QLabel(this);
    FInfo->setObjectName("Lab_DemoInfo");
    FPreview = new QStackedWidget(this);
    FDiagramArea = new QScrollArea(FPreview);
    FDiagramView = new TDiagramPreview(*this);
    // The scroll area leaves its widget's size alone by default, so the size set in
    // ApplyPictureOptions decides how far the preview scrolls.
    FDiagramArea->setWidget(FDiagramView);
    FTextView = new QPlainTextEdit(FPreview);
    FTextView->setReadOnly(true);
    FTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    FTextView->setFont(QFont(QStringLiteral("courier new"), 11));
    FPreview->addWidget(FDiagramArea);
    FPreview->addWidget(FTextView);

    FPictureOptions = new QWidget(this);
    auto* options = new QHBoxLayout(FPictureOptions);
    FBackgroundLabel = new QLabel(DialogText(TVellMessageID::msgBackColor), FPictureOptions);
    FBackgroundColor = new TQxComboColorBox(FPictureOptions);
    // One plain colour: the picture's background has no gradient, and its
    // transparency is the "Show background" box's.
    FBackgroundColor->SetIsUseGradient(false);
    FBackgroundColor->SetIsUseAlpha(false);
    FBackgroundColor->SetExpandModes({});
    FBackgroundColor->SetShowRecentColors(false);
    FBackgroundColor->SetShowFavoriteColors(false);
    FBackgroundColor->SetShowPicker(false);
    FBackgroundColor->setFixedSize(76, 22);
    FShowBackground = new QCheckBox(DialogText(TVellMessageID::msgShowBackground), FPictureOptions);
    FTheme = new QComboBox(FPictureOptions);
    // The list index is cast to TWorkerTheme, so the order here has to match that enum. A change
    // in the number of entries also needs the clamp to 0..5 below adjusted.
    for (TVellMessageID id : {TVellMessageID::msgColorBlue, TVellMessageID::msgColorGreen,
                              TVellMessageID::msgColorYellow, TVellMessageID::msgColorRed,
                              TVellMessageID::msgColorGrey, TVellMessageID::msgColorBlack}) {
        FTheme->addItem(DialogText(id));
    }
    FGradient = new QCheckBox(DialogText(TVellMessageID::msgGradient), FPictureOptions);
    options->addWidget(FBackgroundLabel);
    options->addWidget(FBackgroundColor);
    options->addWidget(FShowBackground);
    options->addWidget(new QLabel(DialogText(TVellMessageID::msgTheme), FPictureOptions));
    options->addWidget(FTheme);
    options->addWidget(FGradient);
    options->addStretch();

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(DialogText(TVellMessageID::msgScope), this));
    FScopeWhole = new QRadioButton(DialogText(TVellMessageID::msgWholeProject), this);
    FScopeSel = new QRadioButton(DialogText(TVellMessageID::msgCurrentSelection), this);
    // The two scopes exclude each other, so the rest of the dialog reads FScopeSel alone.
    auto* scope = new QButtonGroup(this);
    scope->addButton(FScopeWhole);
    scope->addButton(FScopeSel);
    FScopeWhole->setChecked(true);
    FOpenFolder = new QCheckBox(DialogText(TVellMessageID::msgExportCompleteOpenFolder), this);
    FOpenFile = new QCheckBox(DialogText(TVellMessageID::msgExportCompleteOpenFile), this);
    FShowHidden = new QCheckBox(DialogText(TVellMessageID::msgProjectShowOrHideNode), this);
    for (QWidget* widget : std::initializer_list<QWidget*>{FScopeWhole, FScopeSel, FOpenFolder, FOpenFile, FShowHidden}) {
        settings->addWidget(widget);
    }
    settings->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FExport = new QPushButton(DialogText(TVellMessageID::msgExport), this);
    FClose = new QPushButton(DialogText(TVellMessageID::msgClose), this);
    buttons->addWidget(FExport);
    buttons->addWidget(FClose);

    auto* right = new QVBoxLayout;
    right->addWidget(FInfo);
    right->addWidget(FPreview, 1);
    right->addWidget(FPictureOptions);
    auto* content = new QHBoxLayout;
    content->addWidget(FKinds);
    content->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content, 1);
    layout->addLayout(settings);
    layout->addLayout(buttons);

    // The stored choices; the kind always starts at the tree view.
    const TExportData& stored = *AppOption()->ExportData();
    FOpenFolder->setChecked(stored.IsTreeAfterOpenFolder);
    FOpenFile->setChecked(stored.IsTreeAfterOpenFile);
    FShowHidden->setChecked(stored.IsShowHideNode);
    (stored.TreeExportScope == TProjectTreeScope::esSelNodes ? FScopeSel : FScopeWhole)->setChecked(true);
    // The box offers no alpha, so the stored colour is made opaque: 0x00336699 becomes 0xFF336699.
    FBackgroundColor->SetColorProperty(stored.TreeBackgroundColor | 0xFF000000u);
    FShowBackground->setChecked(stored.IsTreeShowBackgrondColor);
    // A stored index outside the list still selects an entry: 9 gives the last one, 5.
    FTheme->setCurrentIndex(std::clamp(stored.TreeBackgroundTheme, 0, 5));
    FGradient->setChecked(stored.IsTreeGradient);
    FKinds->setCurrentRow(0);

    // Connected after the stored values are in place, so filling the controls does not start a
    // build. SetProject starts the first one.
    connect(FKinds, &QListWidget::currentRowChanged, this, [this] { UpdateDemo(); });
    // Switching either way toggles this button, so FScopeWhole needs no connection of its own.
    connect(FScopeSel, &QRadioButton::toggled, this, [this] { UpdateDemo(); });
    connect(FShowHidden, &QCheckBox::toggled, this, [this] { UpdateDemo(); });
    connect(FShowBackground, &QCheckBox::toggled, this, [this] { ApplyPictureOptions(); });
    FBackgroundColor->OnChanged = [this](QObject*) { ApplyPictureOptions(); };
    connect(FGradient, &QCheckBox::toggled, this, [this] { ApplyPictureOptions(); });
    connect(FTheme, &QComboBox::currentIndexChanged, this, [this] { ApplyPictureOptions(); });
    connect(FExport, &QPushButton::clicked, this, [this] { DoExport(); });
    connect(FClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_ExportTree::~TFrm_ExportTree() = default;

void TFrm_ExportTree::SetProject(TVellAbstractDocument& document, const QString& projectName,
                                 std::function<TVellAbstractNode*()> selection)
{
    // Only the address is kept, so the document must outlive its use by this dialog.
    FDocument = &document;
    FProjectName = projectName;
    // Kept as a function and called on each build, so the preview takes the node selected at that
    // moment.
    FSelection = std::move(selection);
    UpdateDemo();
}

void TFrm_ExportTree::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show builds again; later shows keep the last preview until a control changes
    // or SetProject is called.
    if (!FShown) {
        FShown = true;
        UpdateDemo();
    }
}

TExportKind TFrm_ExportTree::Kind() const
{
    // With no row selected, currentRow is -1 and this answers the tree view. UpdateDemo and
    // DoExport therefore test the row themselves.
    return TExportKind(std::max(0, FKinds->currentRow()));
}

// Null when there is no document, or when the selection scope is on and no node is selected.
const TVellAbstractNode* TFrm_ExportTree::ExportRoot() const
{
    if (!FDocument) {
        return nullptr;
    }
    if (!FScopeSel->isChecked()) {
        return FDocument->MainModule();
    }
    return FSelection ? FSelection() : nullptr;
}

void TFrm_ExportTree::UpdateDemo()
{
    if (!FDocument || FKinds->currentRow() < 0) {
        return;
    }
    const TExportKind kind = Kind();
    QString info = FKinds->currentItem()->text();
    // Set afresh on each run, so the warning colour of a large picture does not stay when another
    // kind is chosen.
    QColor color(0x1A, 0x1A, 0x1A);
    if (IsPicture(kind)) {
        UVellDiagram::TDiagramOptions options;
        options.Mode = kind == TExportKind::etTreeViewImage ? UVellDiagram::TDiagramMode::dmTreeView
                                                           : UVellDiagram::TDiagramMode::dmMindMap;
        options.IsShowHideNode = FShowHidden->isChecked();
        options.IsSelectedNode = FScopeSel->isChecked();
        const UMindMapTypes::TNodeStyle style;
        FDiagram.Build(ExportRoot(), options, UPageTreePainter::NodeFont(style.FontName, style.FontSize));
        // Has to follow Build: the options passed there carry only the mode, hidden-node and scope
        // choices, and the preview's size comes from the newly built content.
        ApplyPictureOptions();
        FPreview->setCurrentWidget(FDiagramArea);
        FPictureOptions->show();
        const QSizeF size = FDiagram.ContentSize();
        info = QStringLiteral("%1 (%2 * %3)").arg(info).arg(std::lround(size.width())).arg(std::lround(size.height()));
        // A warning only: large pictures are still written, band by band.
        if (size.width() > 6000 || size.height() > 6000) {
            // One side is enough: 6001 * 300 is marked, while 6000 * 6000 is not.
            color = QColor(0xF9, 0x55, 0x55);
        }
    } else {
        UPageTreeTextExport::TTextOptions options;
        options.IsShowHideNode = FShowHidden->isChecked();
        // DoExport writes this string and not the text view's content, so the view's own handling
        // of line breaks cannot change the file.
        FText = UPageTreeTextExport::BuildText(TextKind(kind), ExportRoot(), options);
        FTextView->setPlainText(FText);
        FPreview->setCurrentWidget(FTextView);
        FPictureOptions->hide();
        if (kind == TExportKind::etCsv) {
            info += " (" + DialogText(TVellMessageID::msgExportTreeCsvCanUseExcelOpen) + ")";
        }
    }
    FInfo->setText(info);
    QPalette palette = FInfo->palette();
    palette.setColor(QPalette::WindowText, color);
    FInfo->setPalette(palette);
}

void TFrm_ExportTree::ApplyPictureOptions()
{
    // A reference into the diagram: the assignments below change it in place, without another
    // Build.
    UVellDiagram::TDiagramOptions& options = FDiagram.Options();
    const QColor chosen = QColor::fromRgba(FBackgroundColor->Color());
    options.Background = FShowBackground->isChecked() ? chosen : QColor(Qt::transparent);
    // The colour only matters while the background is shown.
    FBackgroundColor->setEnabled(FShowBackground->isChecked());
    FBackgroundLabel->setEnabled(FShowBackground->isChecked());
    // An empty choice has index -1 and falls back to the first theme.
    options.Theme = UMindMapTypes::TWorkerTheme(std::max(0, FTheme->currentIndex()));
    options.IsGradient = FGradient->isChecked();
    const QSizeF size = FDiagram.ContentSize();
    // Rounded up so that a fraction of a pixel is not cut off at the edge: 1200.4 gives a view
    // 1201 wide, though the info line shows 1200.
    FDiagramView->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    FDiagramView->update();
}

QString TFrm_ExportTree::ProposedFileName() const
{
    return UPageTreeTextExport::ProposedFileName(FProjectName, Extension(Kind()));
}

// Saves what the last UpdateDemo left in FDiagram or FText. A control that affects the content
// must therefore call UpdateDemo when it changes, or the file would hold the old state.
void TFrm_ExportTree::DoExport()
{
    if (!FDocument || FKinds->currentRow() < 0) {
        return;
    }
    const TExportKind kind = Kind();
    const QString extension = Extension(kind);
    // Nothing to write: say so before asking for a file.
    const bool empty = IsPicture(kind) ? FDiagram.RootNode() == nullptr : FText.isEmpty();
    if (empty) {
        TAlert::Ok(UPageTreeTextExport::NothingToExportText());
        return;
    }
    // The file dialog reads its patterns from the parentheses: written any
    // other way, the folder's files of this kind are hidden from the list.
    const QString filter = QStringLiteral("%1 %2 (*.%3)").arg(extension.toUpper(), DialogText(TVellMessageID::msgFile), extension);
    QString fileName = FileDialogService().GetSaveFileName(QDir(DocumentsFolder()).filePath(ProposedFileName()), filter);
    // An empty name means the file dialog was cancelled, which ends the export without a message.
    if (fileName.isEmpty()) {
        return;
    }
    // For CSV, "plan" becomes "plan.csv", but a typed "plan.txt" keeps its suffix. The kind
    // decides the content, not the file name.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        fileName += "." + extension;
    }
    // The save dialog does not ask before replacing, and the extension may
    // have been added after it closed.
    if (!MayReplaceFile(fileName)) {
        return;
    }
    const UPageTreeTextExport::TExportOutcome outcome =
        IsPicture(kind) ? FDiagram.SaveToPng(fileName) : UPageTreeTextExport::SaveText(FText, fileName);
    // On failure neither the folder nor the file is opened, and the dialog stays up for another
    // try.
    if (!outcome.Written) {
        TAlert::Ok(DialogText(TVellMessageID::msgSaveFileFail) + "\r\n" + outcome.Message);
        return;
    }
    // Success does not close the dialog either, so another kind can be exported straight away.
    TAlert::Ok(DialogText(TVellMessageID::msgExportCompleted));
    if (FOpenFolder->isChecked()) {
        Rtl::UrlOpener().ShowInFolder(fileName);
    }
    if (FOpenFile->isChecked()) {
        Rtl::UrlOpener().OpenLocalPath(fileName);
    }
}

void TFrm_ExportTree::StoreChoices()
{
    // Writes into the shared options object that the constructor reads, so the next dialog starts
    // with these values. The chosen kind is not among them.
    TExportData& stored = *AppOption()->ExportData();
    stored.IsTreeAfterOpenFolder = FOpenFolder->isChecked();
    stored.IsTreeAfterOpenFile = FOpenFile->isChecked();
    stored.IsShowHideNode = FShowHidden->isChecked();
    stored.TreeExportScope = FScopeSel->isChecked() ? TProjectTreeScope::esSelNodes : TProjectTreeScope::esWhole;
    stored.TreeBackgroundColor = FBackgroundColor->Color();
    stored.IsTreeShowBackgrondColor = FShowBackground->isChecked();
    stored.TreeBackgroundTheme = FTheme->currentIndex();
    stored.IsTreeGradient = FGradient->isChecked();
}

void TFrm_ExportTree::done(int result)
{
    // Accepting, rejecting and closing a visible dialog all end in done, so the choices are kept
    // even when nothing was exported. They are stored before the base class emits finished, so its
    // listeners already see the new values.
    StoreChoices();
    QDialog::done(result);
}
