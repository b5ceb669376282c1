/*
 * Collects the settings for exporting pages as pictures and shows a preview of the worker's
 * current page. Stored settings fill the controls, platform rules then hide or force some of them,
 * and later changes run through one shared handler that updates the dependent controls and redraws
 * the preview. Setting() turns the controls into a single record, and the preview is drawn from
 * that same record. FLoading mutes the handler while the stored values are put in, so the
 * constructor makes its own first calls to UpdateStates and RefreshPreview.
 */
#include "ui/export/FormExportImage.h"

#include "base/core/FileUtils.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

using UPlotvaneOptionsTypes::TProjectTreeScope;
using UPlotvaneOptionsTypes::TShellDrawMode;
using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

// Side of the preview square; RefreshPreview scales the page down to fit it.
constexpr int PreviewSide = 300;

// Counts the shown pages below a node, at any depth. A hidden node normally cuts off its whole
// branch; with parentHidden it is still not counted itself, but its children are visited. A hidden
// folder holding two shown pages thus gives 0 without the flag and 2 with it.
int ShownPagesBelow(const TVellAbstractNode& node, bool parentHidden)
{
    int count = 0;
    for (TVellAbstractNode* child : node.NodeItems()) {
        const bool shown = child->IsShowNode();
        if (!shown && !parentHidden)
            continue;
        if (shown && dynamic_cast<TVellPage*>(child))
            ++count;
        count += ShownPagesBelow(*child, parentHidden);
    }
    return count;
}

} // namespace

// One chooser shared by all instances; assigning through the reference replaces the folder dialog.
TFrm_ExportImage::TFolderChooser& TFrm_ExportImage::FolderChooser()
{
    static TFolderChooser chooser = [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };
    return chooser;
}

TFrm_ExportImage::TFrm_ExportImage(QWidget* parent, TVellPageWorker* pageWorker, TVellPlatform platform,
                                   const TVellNodeList& selected, TVellAbstractNode* mainModule)
    : TFrm_Dialog(parent), FPageWorker(pageWorker), FPlatform(platform), FSelected(selected),
      FMainModule(mainModule)
{
    setObjectName(QStringLiteral("Frm_ExportImage"));
    BuildControls();
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(900, 560);
    LoadFromOptions();
    // Has to follow LoadFromOptions, because it overrides loaded values that the platform does not
    // offer.
    ApplyPlatformRules();
    UpdateStates();
    RefreshPreview();
}

TFrm_ExportImage::~TFrm_ExportImage() = default;

bool TFrm_ExportImage::IsPhoneOrTablet() const
{
    return FPlatform == TVellPlatform::MtMobile || FPlatform == TVellPlatform::MtPad;
}

// Desktop has the row too, though LoadLanguageTexts words its box as a form border instead of a
// device frame.
bool TFrm_ExportImage::HasFrameRow() const
{
    return IsPhoneOrTablet() || FPlatform == TVellPlatform::MtDesktop;
}

void TFrm_ExportImage::BuildControls()
{
    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(20, 10, 20, 10);
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(6);
    row->addLayout(grid, 1);
    Img_Preview = new QLabel(ClientArea());
    Img_Preview->setObjectName(QStringLiteral("Img_Preview"));
    // The preview square is as wide as it is high.
    Img_Preview->setFixedSize(PreviewSide, PreviewSide);
    Img_Preview->setAlignment(Qt::AlignCenter);
    Img_Preview->setStyleSheet(QStringLiteral("background:#E5E5E5"));
    row->addWidget(Img_Preview, 0, Qt::AlignTop);

    // Current grid row, shared by reference with the helpers below. label() leaves it alone, while
    // radios() and check() in column 1 move it on, so a row's label has to be made before its
    // field.
    int line = 0;
    const auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // A box in another column would leave the row open for more widgets; only column 1 ends it.
    const auto check = [&](QCheckBox*& box, const char* name, int column = 1) {
        box = named(new QCheckBox(ClientArea()), name);
        grid->addWidget(box, line, column);
        if (column == 1)
            ++line;
    };
    const auto label = [&](int index) {
        FLabels[index] = new QLabel(ClientArea());
        grid->addWidget(FLabels[index], line, 0);
        return FLabels[index];
    };
    // Makes one row of exclusive choices. Each call has its own button group; without it, radio
    // buttons under the same parent would exclude each other across rows, and choosing a format
    // would clear the scale. The buttons are stored through the member pointers, and the returned
    // list lets a caller show or hide the row as a whole.
    const auto radios = [&](std::initializer_list<std::pair<QRadioButton**, const char*>> buttons) {
        auto* box = new QHBoxLayout();
        auto* group = new QButtonGroup(this);
        QList<QWidget*> made;
        for (const auto& [b, name] : buttons) {
            *b = named(new QRadioButton(ClientArea()), name);
            group->addButton(*b);
            box->addWidget(*b);
            made << *b;
        }
        box->addStretch(1);
        grid->addLayout(box, line++, 1);
        return made;
    };

    label(0);
    auto* folder = new QHBoxLayout();
    edt_FilePath = named(new QLineEdit(ClientArea()), "edt_FilePath");
    btn_OpenFile = named(new QPushButton(QStringLiteral("..."), ClientArea()), "btn_OpenFile");
    folder->addWidget(edt_FilePath, 1);
    folder->addWidget(btn_OpenFile);
    grid->addLayout(folder, line++, 1);
    label(1);
    radios({{&RadioButton_Selected, "RadioButton_Selected"}, {&RadioButton_AllProject, "RadioButton_AllProject"}});
    check(Chk_ContianChildPage, "Chk_ContianChildPage");
    check(Chk_ShowHidePages, "Chk_ShowHidePages");
    check(Chk_ShowNodeParentHidden, "Chk_ShowNodeParentHidden");
    // The row lists gather widgets that appear and disappear together: ApplyPlatformRules goes
    // through the scale, frame and margin lists, UpdateStates through the quality list.
    FScaleRow << label(2);
    FScaleRow << radios({{&RadioBtn_OneScale, "RadioBtn_OneScale"},
                         {&RadioBtn_TwoScale, "RadioBtn_TwoScale"},
                         {&RadioBtn_ThreeScale, "RadioBtn_ThreeScale"}});
    RadioBtn_OneScale->setText(QStringLiteral("1x"));
    RadioBtn_TwoScale->setText(QStringLiteral("2x"));
    RadioBtn_ThreeScale->setText(QStringLiteral("3x"));
    label(3);
    radios({{&Rb_PNG, "Rb_PNG"}, {&Rb_JPG, "Rb_JPG"}});
    Rb_PNG->setText(QStringLiteral("PNG"));
    Rb_JPG->setText(QStringLiteral("JPG"));
    FQualityRow << label(4);
    LSB_Quality = named(new QSlider(Qt::Horizontal, ClientArea()), "LSB_Quality");
    LSB_Quality->setRange(1, 100);
    grid->addWidget(LSB_Quality, line++, 1);
    FQualityRow << LSB_Quality;
    check(chk_Transparent, "chk_Transparent");
    check(Chk_ShowFrame, "Chk_ShowFrame");
    FFrameRow << Chk_ShowFrame;
    FFrameRow << radios({{&Rb_IOS, "Rb_IOS"}, {&Rb_Android, "Rb_Android"}});
    Rb_IOS->setText(QStringLiteral("iOS"));
    Rb_Android->setText(QStringLiteral("Android"));
    check(Chk_AddBorder, "Chk_AddBorder");
    FFrameRow << Chk_AddBorder;
    check(chk_IncludeOverComs, "chk_IncludeOverComs");
    check(chk_IncludeCommentCom, "chk_IncludeCommentCom");
    check(Chk_ExportEffectiveArea, "Chk_ExportEffectiveArea");
    label(5);
    auto* margins = new QHBoxLayout();
    // std::pair deduces const char* from each literal, so the entries share one type although the
    // names differ in length, which the braced list needs.
    for (auto [box, name] : {std::pair{&SpinBox_MarginLeft, "SpinBox_MarginLeft"},
                             std::pair{&SpinBox_MarginTop, "SpinBox_MarginTop"},
                             std::pair{&SpinBox_MarginRight, "SpinBox_MarginRight"},
                             std::pair{&SpinBox_MarginBottom, "SpinBox_MarginBottom"}}) {
        *box = named(new QSpinBox(ClientArea()), name);
        (*box)->setRange(0, 300);
        margins->addWidget(*box);
    }
    margins->addStretch(1);
    grid->addLayout(margins, line++, 1);
    // Left and right are kept apart from top and bottom because web pages offer only the vertical
    // pair. The label goes with top and bottom, which are on screen whenever any margin is.
    FMarginLeftRight << SpinBox_MarginLeft << SpinBox_MarginRight;
    FMarginTopBottom << FLabels[5] << SpinBox_MarginTop << SpinBox_MarginBottom;
    check(chk_AutoSort, "chk_AutoSort");
    check(Chk_PageAutoSort, "Chk_PageAutoSort");
    check(Chk_OverrideSave, "Chk_OverrideSave");
    check(chk_OpenFolder, "chk_OpenFolder");
    grid->setRowStretch(line, 1);

    // Without the FLoading test each value set by LoadFromOptions could redraw the preview from
    // half-loaded controls. ApplyPlatformRules runs with the flag already down, so its changes do
    // pass through here.
    const auto changed = [this] {
        if (!FLoading) {
            UpdateStates();
            RefreshPreview();
        }
    };
    // Scale, quality, outline numbers, replacing and opening the folder are not connected:
    // UpdateStates does not read them, and the preview picks its own scale and looks only at
    // whether the format is JPG.
    for (QCheckBox* box : {Chk_ShowFrame, chk_Transparent, Chk_AddBorder, chk_IncludeOverComs, chk_IncludeCommentCom,
                           Chk_ExportEffectiveArea, chk_AutoSort, Chk_ContianChildPage, Chk_ShowHidePages,
                           Chk_ShowNodeParentHidden})
        connect(box, &QCheckBox::toggled, this, changed);
    for (QRadioButton* b : {Rb_PNG, Rb_JPG, Rb_IOS, Rb_Android, RadioButton_Selected, RadioButton_AllProject})
        connect(b, &QRadioButton::toggled, this, changed);
    for (QSpinBox* box : {SpinBox_MarginLeft, SpinBox_MarginTop, SpinBox_MarginRight, SpinBox_MarginBottom})
        connect(box, &QSpinBox::valueChanged, this, changed);
    // The folder affects only the OK button, so typing a path does not redraw the preview.
    connect(edt_FilePath, &QLineEdit::textChanged, this, [this] { UpdateStates(); });
    connect(btn_OpenFile, &QPushButton::clicked, this, [this] { BrowseFolder(); });
}

void TFrm_ExportImage::LoadLanguageTexts()
{
    // Null until BuildControls has run; before that there are no labels or boxes to fill.
    if (!edt_FilePath)
        return;
    using M = TVellMessageID;
    // The second row's label stays empty: the scope buttons speak for it.
    const std::pair<int, M> labels[] = {{0, M::msgExportPictureFolder},
                                        {2, M::msgExportPictureScale},
                                        {3, M::msgExportPictureFormat},
                                        {4, M::msgExportPictureQuality},
                                        {5, M::msgExportPictureMargins}};
    for (const auto& [index, id] : labels)
        FLabels[index]->setText(MessageText(id));
    FLabels[1]->clear();
    RadioButton_Selected->setText(MessageText(M::msgExportPictureSelectedPages));
    RadioButton_AllProject->setText(MessageText(M::msgWholeProject));
    Chk_ContianChildPage->setText(MessageText(M::msgExportPictureIncludeChildPages));
    Chk_ShowHidePages->setText(MessageText(M::msgExportPictureIncludeHiddenPages));
    Chk_ShowNodeParentHidden->setText(MessageText(M::msgExportPictureIncludeHiddenFolders));
    chk_Transparent->setText(MessageText(M::msgExportPictureTransparent));
    Chk_ShowFrame->setText(MessageText(HasFrameRow() && FPlatform != TVellPlatform::MtDesktop
                                               ? TVellMessageID::msgExportPictureDeviceFrame
                                               : TVellMessageID::msgExportPictureFormBorder));
    Chk_AddBorder->setText(MessageText(M::msgExportPicturePageBorder));
    chk_IncludeOverComs->setText(MessageText(M::msgExportPictureOutsideComs));
    chk_IncludeCommentCom->setText(MessageText(M::msgExportPictureMarkupComs));
    Chk_ExportEffectiveArea->setText(MessageText(M::msgExportPictureEffectiveArea));
    chk_AutoSort->setText(MessageText(M::msgExportPictureSerialNumbers));
    Chk_PageAutoSort->setText(MessageText(M::msgExportPictureOutlineNumbers));
    Chk_OverrideSave->setText(MessageText(M::msgExportPictureReplaceSameName));
    chk_OpenFolder->setText(MessageText(TVellMessageID::msgExportCompleteOpenFolder));
}

void TFrm_ExportImage::LoadFromOptions()
{
    // Raised until all values are in; an early return added below would leave the handler muted
    // for good.
    FLoading = true;
    TExportPictureSetting s;
    s.LoadFromHistory();
    // A path with an extension is cut to its folder; an empty or missing
    // folder falls back to the Documents folder.
    QString folder = s.FilePath;
    // The isDir test protects a real folder whose name contains a dot: an existing "out.v2" has
    // the suffix "v2" but is kept, while "out/a.png" becomes the absolute path of "out".
    if (!QFileInfo(folder).suffix().isEmpty() && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).absolutePath();
    if (folder.isEmpty())
        folder = DocumentsFolder();
    edt_FilePath->setText(QDir(folder).exists() ? folder : QString());
    (s.Scale >= 3 ? RadioBtn_ThreeScale : s.Scale >= 2 ? RadioBtn_TwoScale : RadioBtn_OneScale)->setChecked(true);
    chk_Transparent->setChecked(s.Transprant);
    chk_OpenFolder->setChecked(s.CompleteOpenFolder);
    Chk_ShowFrame->setChecked(s.ShowFacade);
    chk_AutoSort->setChecked(s.AutoAddSerialNumber);
    Chk_PageAutoSort->setChecked(s.AutoSortPage);
    // The dialog opens on the current selection; an empty one means the
    // whole project.
    (FSelected.isEmpty() ? RadioButton_AllProject : RadioButton_Selected)->setChecked(true);
    Chk_AddBorder->setChecked(s.AddBorder);
    chk_IncludeOverComs->setChecked(s.IncludOutComs);
    chk_IncludeCommentCom->setChecked(s.IncludeCommentComs);
    (s.Quality > 0 ? Rb_JPG : Rb_PNG)->setChecked(true);
    // The slider gets a usable quality even when PNG is selected, so switching to JPG later starts
    // from a sensible value; 90 serves when no positive one is stored.
    LSB_Quality->setValue(AppOption()->ExportData()->PicPictureQuality > 0 ? AppOption()->ExportData()->PicPictureQuality
                                                                           : 90);
    Chk_ContianChildPage->setChecked(s.IncludeChildPage);
    Chk_OverrideSave->setChecked(s.OverrideSave);
    Chk_ExportEffectiveArea->setChecked(s.IsEffectiveArea);
    SpinBox_MarginLeft->setValue(int(s.Margin.left()));
    SpinBox_MarginTop->setValue(int(s.Margin.top()));
    SpinBox_MarginRight->setValue(int(s.Margin.right()));
    SpinBox_MarginBottom->setValue(int(s.Margin.bottom()));
    // No stored value is read for the shell, so the dialog starts on iOS each time.
    Rb_IOS->setChecked(true);
    Chk_ShowHidePages->setChecked(s.IShowHidePage);
    Chk_ShowNodeParentHidden->setChecked(s.IsShowPageParentHidden);
    FLoading = false;
}

// Fits the controls to the platform. It runs once, from the constructor; what depends on the
// user's ticks is left to UpdateStates.
void TFrm_ExportImage::ApplyPlatformRules()
{
    const bool web = FPlatform == TVellPlatform::MtWeb;
    const bool free = FPlatform == TVellPlatform::MtBlank || FPlatform == TVellPlatform::MtCustom;
    for (QWidget* w : FFrameRow)
        w->setVisible(HasFrameRow());
    // Has to come after the loop, since the border box is also in FFrameRow: desktop shows that
    // row, but not the page border.
    Chk_AddBorder->setVisible(IsPhoneOrTablet());
    // A stored tick must not go on working from a hidden frame box. The box for components outside
    // the page stays on screen, so here it only starts unticked.
    if (!HasFrameRow()) {
        Chk_ShowFrame->setChecked(false);
        chk_IncludeOverComs->setChecked(false);
    }
    for (QWidget* w : FMarginTopBottom)
        w->setVisible(web || free);
    for (QWidget* w : FMarginLeftRight)
        w->setVisible(free);
    // These two boxes are hidden on web, so values loaded from another export would otherwise
    // reach Setting() unseen.
    if (web) {
        SpinBox_MarginLeft->setValue(0);
        SpinBox_MarginRight->setValue(0);
    }
    for (QWidget* w : FScaleRow)
        w->setVisible(!free);
    // The scale row is hidden for these platforms, and Setting() fixes the scale at 1 for them as
    // well.
    if (free)
        RadioBtn_OneScale->setChecked(true);
    // Only web and blank pages choose their area; the others always crop.
    if (!web && FPlatform != TVellPlatform::MtBlank) {
        Chk_ExportEffectiveArea->setChecked(true);
        Chk_ExportEffectiveArea->setVisible(false);
    }
}

// Brings the dependent controls, the title and the OK button in line with the current choices. It
// can be called any number of times: a second run with the same choices changes nothing.
void TFrm_ExportImage::UpdateStates()
{
    const bool frame = Chk_ShowFrame->isVisible() && Chk_ShowFrame->isChecked();
    // JPG has no alpha channel, and a frame rules transparency out here too. Unticking the box
    // fires the shared handler and so enters this method again; the inner run finds the box
    // already clear, which ends it.
    if (frame || Rb_JPG->isChecked())
        chk_Transparent->setChecked(false);
    chk_Transparent->setEnabled(!frame && !Rb_JPG->isChecked());
    Chk_AddBorder->setEnabled(!frame);
    Rb_IOS->setEnabled(frame);
    Rb_Android->setEnabled(frame);
    // Outline numbers only refine the serial numbers, and Setting() drops them when serial numbers
    // are off. The tick itself is kept, so it returns when serial numbers are switched on again.
    Chk_PageAutoSort->setEnabled(chk_AutoSort->isChecked());
    for (QWidget* w : FQualityRow)
        w->setVisible(Rb_JPG->isChecked());
    Chk_ContianChildPage->setVisible(RadioButton_Selected->isChecked());
    // Including hidden pages already takes in everything below hidden parents, and PageCount
    // ignores this box in that case.
    Chk_ShowNodeParentHidden->setEnabled(!Chk_ShowHidePages->isChecked());
    for (QSpinBox* box : {SpinBox_MarginLeft, SpinBox_MarginTop, SpinBox_MarginRight, SpinBox_MarginBottom})
        box->setEnabled(Chk_ExportEffectiveArea->isChecked());
    // Rebuilt on each call because scope, child pages and hidden pages all change the count.
    SetTitle(MessageText(TVellMessageID::msgExportPictureCaption) + QStringLiteral(" - ") +
             MessageFormat(TVellMessageID::msgExportPageCount, {QString::number(PageCount())}));
    if (ButtonOK())
        ButtonOK()->setEnabled(!edt_FilePath->text().trimmed().isEmpty());
}

int TFrm_ExportImage::PageCount() const
{
    if (RadioButton_AllProject->isChecked()) {
        if (!FMainModule)
            return 0;
        // With hidden pages included nothing has to be filtered; otherwise the walk above decides
        // which branches count.
        return Chk_ShowHidePages->isChecked() ? TExportPicture::PagesBelow(*FMainModule)
                                              : ShownPagesBelow(*FMainModule, Chk_ShowNodeParentHidden->isChecked());
    }
    int count = 0;
    for (TVellAbstractNode* node : FSelected) {
        const bool page = dynamic_cast<TVellPage*>(node) != nullptr;
        // int(page) adds the node itself only if it is a page: with 3 pages below, a selected page
        // gives 4 and another kind of node gives 3.
        count += Chk_ContianChildPage->isChecked() ? int(page) + TExportPicture::PagesBelow(*node) : 1;
    }
    return count;
}

// Reads the controls into a new record and changes none of them, so it can be called at any time,
// as RefreshPreview does for each redraw. Platform limits on scale, frame and border are applied
// again here and do not depend on what a hidden control still holds.
TExportPictureSetting TFrm_ExportImage::Setting() const
{
    TExportPictureSetting s;
    const bool whole = RadioButton_AllProject->isChecked();
    const bool web = FPlatform == TVellPlatform::MtWeb;
    s.Scope = whole ? TProjectTreeScope::esWhole : TProjectTreeScope::esSelNodes;
    s.FilePath = edt_FilePath->text().trimmed();
    const bool free = FPlatform == TVellPlatform::MtBlank || FPlatform == TVellPlatform::MtCustom;
    s.Scale = free ? 1 : (RadioBtn_ThreeScale->isChecked() ? 3 : RadioBtn_TwoScale->isChecked() ? 2 : 1);
    s.Transprant = chk_Transparent->isChecked();
    s.CompleteOpenFolder = chk_OpenFolder->isChecked();
    s.ShowFacade = HasFrameRow() && Chk_ShowFrame->isChecked();
    s.AutoAddSerialNumber = chk_AutoSort->isChecked();
    s.AutoSortPage = s.AutoAddSerialNumber && Chk_PageAutoSort->isChecked();
    // UpdateStates only disables the border box when a frame is shown and leaves its tick, so the
    // frame has to be tested here to keep both from being set.
    s.AddBorder = IsPhoneOrTablet() && Chk_AddBorder->isChecked() && !s.ShowFacade;
    s.IncludOutComs = web || chk_IncludeOverComs->isChecked();
    s.IncludeCommentComs = chk_IncludeCommentCom->isChecked();
    // Comments outside the page need both ticks, except on web, where the two outside flags are
    // set whatever the boxes say.
    s.IncludeOutCommentComs = web || (chk_IncludeOverComs->isChecked() && chk_IncludeCommentCom->isChecked());
    s.TotalPages = PageCount();
    s.FileExtension = Rb_JPG->isChecked() ? QStringLiteral(".jpg") : QStringLiteral(".png");
    // The slider starts at 1, so a quality above zero means JPG and -1 means PNG. LoadFromOptions
    // and RefreshPreview tell the formats apart by this sign.
    s.Quality = Rb_JPG->isChecked() ? LSB_Quality->value() : -1;
    // Forced on for the whole project because ExportNodes then returns only the main module, and
    // the pages lie below it.
    s.IncludeChildPage = whole || Chk_ContianChildPage->isChecked();
    s.OverrideSave = Chk_OverrideSave->isChecked();
    s.IsEffectiveArea = Chk_ExportEffectiveArea->isChecked();
    // The rectangle carries four distances, not an area. Margins of left 30 and right 10 give x 30
    // and width -20, and right() still returns 10, so it must not be normalized. With the area
    // choice off, Margin keeps its default.
    if (s.IsEffectiveArea)
        s.Margin = QRectF(QPointF(SpinBox_MarginLeft->value(), SpinBox_MarginTop->value()),
                          QPointF(SpinBox_MarginRight->value(), SpinBox_MarginBottom->value()));
    s.ShellOS = Rb_Android->isChecked() ? TShellOS::SoAndroid : TShellOS::SoIOS;
    s.ShellDrawMode = TShellDrawMode::SmNormal;
    s.IShowHidePage = Chk_ShowHidePages->isChecked();
    s.IsShowPageParentHidden = Chk_ShowNodeParentHidden->isChecked();
    return s;
}

// The whole project is returned as its root node alone, so the list is meant to be used with the
// IncludeChildPage flag from Setting(). Without a main module it is empty, matching the 0 from
// PageCount.
TVellNodeList TFrm_ExportImage::ExportNodes() const
{
    if (RadioButton_AllProject->isChecked())
        return FMainModule ? TVellNodeList{FMainModule} : TVellNodeList{};
    return FSelected;
}

void TFrm_ExportImage::RefreshPreview()
{
    // Without a worker or a current page the old picture is removed, not left standing.
    if (!FPageWorker || !FPageWorker->CurrentPage()) {
        Img_Preview->clear();
        return;
    }
    const TExportPictureSetting s = Setting();
    // Only what affects the look of a page is carried over; scope, numbering and file choices play
    // no part in the preview.
    TExportOptions options;
    options.SetBitmapType(s.Quality > 0 ? TBitmapType::BtJPG : TBitmapType::BtPNG);
    options.SetIsTransparentBackground(s.Transprant);
    options.IsIncludeDeviceShell = s.ShowFacade;
    options.IsIncludeBorderLine = s.AddBorder;
    options.IsIncludeOverBoundsComs = s.IncludOutComs;
    options.IsIncludeOverBoundsCommentComs = s.IncludeOutCommentComs;
    options.IsIncludeCommentComs = s.IncludeCommentComs;
    options.IsExportValidRect = s.IsEffectiveArea;
    options.Margin = s.Margin;
    options.ShellOS = s.ShellOS;
    options.ShellDrawMode = s.ShellDrawMode;
    const TPageSnapLayout layout = TExportBitmapUtil::PageLayout(*FPageWorker, options);
    const QSizeF area = layout.Area.size();
    // The smaller ratio makes both sides fit: an area of 600 by 1200 gives 0.5 and 0.25, so it is
    // drawn at 0.25 as 150 by 300. The cap of 1 keeps small pages from being enlarged, and an
    // empty area takes 1 because its sides cannot be divided by.
    options.Scale = area.isEmpty() ? 1 : float(std::min(1.0, std::min(PreviewSide / area.width(),
                                                                      PreviewSide / area.height())));
    // The option is raised only while the page is drawn. The handler below catches everything, so
    // the line that lowers it again is reached after a failure too.
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, true);
    QImage image;
    try {
        image = TExportBitmapUtil::SnapBitmapWithImg(*FPageWorker, options);
    } catch (...) {
        // A failed drawing leaves a null image, which clears the preview and lets the dialog go
        // on.
        image = QImage();
    }
    TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, false);
    Img_Preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// An empty answer means the user cancelled, and the field keeps its text. Otherwise setting the
// text updates the OK button through textChanged.
void TFrm_ExportImage::BrowseFolder()
{
    const QString chosen = FolderChooser()(this, MessageText(TVellMessageID::msgSave), edt_FilePath->text());
    if (!chosen.isEmpty())
        edt_FilePath->setText(chosen);
}

void TFrm_ExportImage::done(int result)
{
    // An OK with a blank folder leaves the dialog open, while any other result passes straight
    // through. Nothing is stored here; the choices are available from Setting() and ExportNodes().
    if (result == mrOk && edt_FilePath->text().trimmed().isEmpty())
        return;
    TFrm_Dialog::done(result);
}
