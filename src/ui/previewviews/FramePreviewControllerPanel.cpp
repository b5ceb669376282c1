/*
 * Builds the side panel of run mode: a title, the option rows and a project tree in one column.
 * The option controls write straight into the shared options, and changes go out through
 * RunConfigChanged, OnZoomChange or a tree reload, while getters such as ShellOS read the controls
 * themselves. EnableDependentOptions and ApplyOptionCollapse work out which rows can be used and
 * seen from the options and the platform, so they run again when these change. SetVellPlatform
 * must come before InitSelectShellOS, which depends on the platform. One animation slides the
 * whole panel in and out at the left edge.
 */
#include "ui/previewviews/FramePreviewControllerPanel.h"

#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UPercentComboEdit.h"
#include "ui/panels/UVellSimpleProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"
#include "ui/props/UEnumStrManager.h"
#include "ui/previewviews/UPreviewGlyphs.h"
#include "ui/previewviews/UPreviewToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using UPlotvaneOptionsTypes::TShellDrawMode;
using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

constexpr Fmx::TAlphaColor PanelBackground = 0xFFF2F2F2;
constexpr Fmx::TAlphaColor RetiredBackground = 0xFF707070;
constexpr Fmx::TAlphaColor DefaultBackground = 0xFFC4C4C4;
constexpr int SwatchSize = 16;
constexpr int RowMargin = 6;

bool IsPhoneOrTablet(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

// A colour square that chooses its colour when clicked.
class TSwatch : public QWidget {
public:
    TSwatch(QWidget* parent, Fmx::TAlphaColor color, std::function<void(Fmx::TAlphaColor)> chosen)
        : QWidget(parent), FColor(color), FChosen(std::move(chosen))
    {
        setFixedSize(SwatchSize, SwatchSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(FColor));
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        // drawRect paints one pixel beyond the given width and height, so the rectangle is made
        // smaller to keep the right and bottom lines inside the square.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go outside the square chooses nothing. FChosen is called without a check and
        // must be set.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            FChosen(FColor);
    }

private:
    Fmx::TAlphaColor FColor;
    std::function<void(Fmx::TAlphaColor)> FChosen;
};

// The parent owns the row, but the caller still has to add it to a layout. CreateColorRow casts
// the row's layout to QHBoxLayout, so the layout type made here must stay.
QWidget* Row(QWidget* parent, const char* name)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return row;
}

} // namespace

const QList<Fmx::TAlphaColor>& TFrame_PreviewControllerPanel::SwatchColors()
{
    // Static, so the returned reference stays valid. CreateColorRow pairs the colours with object
    // names by index.
    static const QList<Fmx::TAlphaColor> colors{0xFFE0E0E0, 0xFFFFFFFF, 0xFF808080,
                                                0xFF000000, 0xFFC4C4C4, 0xFF606060};
    return colors;
}

QStringList TFrame_PreviewControllerPanel::ShellDrawModeItems(const TEnumText& text)
{
    const QMetaEnum meta = QMetaEnum::fromType<TShellDrawMode>();
    QStringList items;
    // The combo box index is cast straight to TShellDrawMode and back, so this order has to match
    // the values of the enum.
    for (TShellDrawMode mode : {TShellDrawMode::SmNormal, TShellDrawMode::SmWireframe, TShellDrawMode::SmNone}) {
        const QString valueName = QString::fromLatin1(meta.valueToKey(int(mode)));
        // With no text function, or an empty answer from it, the item shows the name of the value
        // itself, such as SmWireframe.
        const QString shown = text ? text(QString::fromLatin1(meta.enumName()), valueName) : QString();
        // A language without the text still lets the user choose the mode.
        items << (shown.isEmpty() ? valueName : shown);
    }
    return items;
}

TFrame_PreviewControllerPanel::TFrame_PreviewControllerPanel(QWidget* parent, TPreviewData& options,
                                                             TExportData& exportOptions, TEnumText enumText)
    : QWidget(parent), FOptions(options), FExportOptions(exportOptions), FEnumText(std::move(enumText))
{
    setObjectName(QStringLiteral("PreviewControllerPanel"));
    // Must be set before CreateOptions runs, because the draw mode items are filled from it there.
    if (!FEnumText)
        FEnumText = [](const QString& type, const QString& value) {
            return TEnumStrManager::Instance().GetEnumNameStr(type, value);
        };
    resize(PanelWidth, height());
    // Done once per set of options: the flag marks it as done, so a click hint the user turns on
    // later is kept. Like the colour change below, it has to come before the controls are made,
    // since they take their first values from the options.
    if (!FOptions.IsCorrectDisplayLinkArea) {
        FOptions.IsHintLinksWhenClick = false;
        FOptions.IsCorrectDisplayLinkArea = true;
    }
    if (FOptions.PreviewBackgroundColor == RetiredBackground)
        FOptions.PreviewBackgroundColor = DefaultBackground;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CreateTitle(column);
    CreateOptions(column);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setStyleSheet(QStringLiteral("color: #D0D0D0;"));
    column->addWidget(separator);
    Lay_Project = new QWidget(this);
    Lay_Project->setObjectName(QStringLiteral("Lay_Project"));
    auto* project = new QVBoxLayout(Lay_Project);
    project->setContentsMargins(0, 4, 0, 0);
    column->addWidget(Lay_Project, 1);

    FFloatAni.SetDuration(0.2);
    FFloatAni.Setter = [this](double x) {
        move(int(std::lround(x)), y());
        if (OnPositionChange)
            OnPositionChange(QPointF(pos()));
    };
    FFloatAni.Getter = [this] { return double(x()); };
    FFloatAni.OnFinish = [this](Fmx::TAnimation*) {
        // The panel must stay visible while it slides out, so it is hidden only here, when it has
        // come to rest anywhere but at x 0.
        setVisible(x() == 0);
        if (OnPositionChange)
            OnPositionChange(QPointF(x(), 0));
    };
    // Both calls touch the option rows without null checks, so they have to wait until
    // CreateOptions has made them all.
    EnableDependentOptions();
    ApplyOptionCollapse();
}

TFrame_PreviewControllerPanel::~TFrame_PreviewControllerPanel() = default;

void TFrame_PreviewControllerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(PanelBackground));
    p.setPen(QColor(0xD0, 0xD0, 0xD0));
    // The line takes the last pixel column, on the side that borders the page.
    p.drawLine(width() - 1, 0, width() - 1, height());
}

void TFrame_PreviewControllerPanel::CreateTitle(QVBoxLayout* column)
{
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("Lay_title"));
    title->setFixedHeight(80);
    auto* grid = new QGridLayout(title);
    grid->setContentsMargins(16, 12, 8, 8);
    Lab_ProjectTitle = new QLabel(title);
    Lab_ProjectTitle->setObjectName(QStringLiteral("Lab_ProjectTitle"));
    QFont bold = Lab_ProjectTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    Lab_ProjectTitle->setFont(bold);
    Lab_Page = new QLabel(title);
    Lab_Page->setObjectName(QStringLiteral("Lab_Page"));
    Lab_Page->setStyleSheet(QStringLiteral("color: #707070;"));
    btn_HideList = new TPreviewToolButton(title);
    btn_HideList->setObjectName(QStringLiteral("btn_HideList"));
    btn_HideList->setFixedSize(32, 32);
    btn_HideList->SetBitmapSize(16);
    btn_HideList->SetBitmap(PreviewGlyph(TPreviewGlyph::HideList, 32, QColor(0x60, 0x60, 0x60)));
    // Goes through the slide, so the panel is hidden when the animation ends and not at the click.
    btn_HideList->OnClick = [this] { SetControllerPanelVisible(false); };
    grid->addWidget(Lab_ProjectTitle, 0, 0);
    grid->addWidget(Lab_Page, 1, 0);
    grid->addWidget(btn_HideList, 0, 1, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    column->addWidget(title);
}

// Adds a check box below the rows made so far. The handler is connected after the first value is
// set, so building the panel runs no handler; that matters because some handlers use boxes that
// are created later. Lay_option and its layout must already exist.
QCheckBox* TFrame_PreviewControllerPanel::AddCheck(const char* name, bool checked, std::function<void(bool)> changed)
{
    auto* box = new QCheckBox(Lay_option);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this, std::move(changed));
    Lay_option->layout()->addWidget(box);
    return box;
}

void TFrame_PreviewControllerPanel::CreateOptions(QVBoxLayout* column)
{
    Lay_option = new QWidget(this);
    Lay_option->setObjectName(QStringLiteral("Lay_option"));
    auto* list = new QVBoxLayout(Lay_option);
    list->setContentsMargins(16, 4, 12, 8);
    list->setSpacing(RowMargin);
    column->addWidget(Lay_option);

    Lay_Zoom = Row(Lay_option, "Lay_Zoom");
    FZoomComboEdit = new TPercentComboEdit(Lay_Zoom);
    FZoomComboEdit->OnChangeProc = [this](int value) { ZoomBoxChanged(value); };
    Btn_Fit = new TPreviewToolButton(Lay_Zoom);
    Btn_Fit->setObjectName(QStringLiteral("Btn_Fit"));
    Btn_Fit->setFixedSize(26, 26);
    Btn_Fit->SetBitmap(PreviewGlyph(TPreviewGlyph::OriginalSize, 32, QColor(0x50, 0x50, 0x50)));
    Btn_Fit->setToolTip(MessageText(TVellMessageID::msgPreviewZoomModeOriginalSize));
    Btn_Fit->OnClick = [this] { FitZoom(); };
    Btn_switch = new TPreviewToolButton(Lay_Zoom);
    Btn_switch->setObjectName(QStringLiteral("Btn_switch"));
    Btn_switch->setFixedSize(26, 26);
    Btn_switch->SetBitmapSize(15);
    Btn_switch->OnClick = [this] {
        // True means collapsed: only the zoom row is left.
        FOptions.IsPreviewSwitchPanel = !FOptions.IsPreviewSwitchPanel;
        ApplyOptionCollapse();
    };
    Lay_Zoom->layout()->addWidget(FZoomComboEdit);
    Lay_Zoom->layout()->addWidget(Btn_Fit);
    Lay_Zoom->layout()->addWidget(Btn_switch);
    list->addWidget(Lay_Zoom);
    // A stored scale of zero or less counts as 100 percent.
    SetZoomValue(FOptions.PreviewScale > 0 ? FOptions.PreviewScale : 1);

    Chk_ShowLinks = AddCheck("Chk_ShowLinks", FOptions.IsPreviewDisplayLinkArea, [this](bool on) {
        FOptions.IsPreviewDisplayLinkArea = on;
        // Showing links all the time includes showing them under the mouse. If the hover box was
        // off, its own handler runs first, stores its option and reports, so the run is told
        // twice. Unticking this box leaves the hover box ticked.
        if (on)
            Chk_ShowLinksWhenHovered->setChecked(true);
        EnableDependentOptions();
        RunConfigChanged();
    });
    Chk_ShowLinksWhenHovered =
            AddCheck("Chk_ShowLinksWhenHovered", FOptions.IsPreviewLinkAreaWhenHover, [this](bool on) {
                FOptions.IsPreviewLinkAreaWhenHover = on;
                RunConfigChanged();
            });
    // This box only stores its value; no change is reported to the run.
    Chk_HintLinks = AddCheck("Chk_HintLinks", FOptions.IsHintLinksWhenClick,
                             [this](bool on) { FOptions.IsHintLinksWhenClick = on; });
    Chk_ShowRemarkFlag = AddCheck("Chk_ShowRemarkFlag", FOptions.IsShowRemarkFlag, [this](bool on) {
        FOptions.IsShowRemarkFlag = on;
        RunConfigChanged();
    });
    Chk_ShowRemark = AddCheck("Chk_ShowRemark", FOptions.IsPreviewDisplayRemark, [this](bool on) {
        FOptions.IsPreviewDisplayRemark = on;
        RunConfigChanged();
    });
    Chk_ShowCommentComs = AddCheck("Chk_ShowCommentComs", FOptions.IsPreviewDisplayCommentComs, [this](bool on) {
        FOptions.IsPreviewDisplayCommentComs = on;
        EnableDependentOptions();
        RunConfigChanged();
    });
    Chk_ScrollComments = AddCheck("Chk_ScrollComments", FOptions.IsScrollComments, [this](bool on) {
        FOptions.IsScrollComments = on;
        RunConfigChanged();
    });
    // This value belongs to the export options and changes just the tree, so the tree is reloaded
    // and the run's configuration is left alone.
    Chk_ShowAllPages = AddCheck("Chk_ShowAllPages", FExportOptions.IsHtmlShowAllPageNode, [this](bool on) {
        FExportOptions.IsHtmlShowAllPageNode = on;
        ReloadTree();
    });
    Chk_ShowLinks->setText(MessageText(TVellMessageID::msgPreviewAlwayDisplayLink));
    Chk_ShowLinksWhenHovered->setText(MessageText(TVellMessageID::msgPreviewDisplayLinkWhenMouseOver));
    Chk_ShowRemark->setText(MessageText(TVellMessageID::msgPreviewDisplayRemarkWhenMouseOver));
    Chk_ShowCommentComs->setText(MessageText(TVellMessageID::msgPreviewDisplayMarkupCom));
    Chk_HintLinks->setText(MessageText(TVellMessageID::msgPreviewHintLinks));
    Chk_ScrollComments->setText(MessageText(TVellMessageID::msgPreviewScrollComments));
    Chk_ShowAllPages->setText(MessageText(TVellMessageID::msgExportHtmlShowAllPages));
    Chk_ShowRemarkFlag->setText(MessageText(TVellMessageID::msgPreviewDisplayRemarkFlag));
    CreateShellRows();
    CreateColorRow();
}

void TFrame_PreviewControllerPanel::CreateShellRows()
{
    Lay_OS = Row(Lay_option, "Lay_OS");
    Cmb_OS = new QComboBox(Lay_OS);
    Cmb_OS->setObjectName(QStringLiteral("Cmb_OS"));
    // The index is cast to TShellOS, so the items must stand in the order of that enum.
    Cmb_OS->addItems({QStringLiteral("iOS"), QStringLiteral("Android")});
    Cmb_OS->setCurrentIndex(int(FOptions.PreviewShellOS));
    Lay_OS->layout()->addWidget(Cmb_OS);
    Lay_option->layout()->addWidget(Lay_OS);
    connect(Cmb_OS, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports -1 when the box has no current item; casting that would store an invalid
        // system.
        if (index < 0)
            return;
        FOptions.PreviewShellOS = TShellOS(index);
        // The choice is also written to the runtime options, so both places hold the same system.
        TAppRuntimeOptions::SetProperties(RuntimeOptionPreviewAppOS, index);
        RunConfigChanged();
    });

    Lay_DrawMode = Row(Lay_option, "Lay_DrawMode");
    Cmb_ShellDrawMode = new QComboBox(Lay_DrawMode);
    Cmb_ShellDrawMode->setObjectName(QStringLiteral("Cmb_ShellDrawMode"));
    Cmb_ShellDrawMode->addItems(ShellDrawModeItems(FEnumText));
    // Set before the connection below, so the stored mode isn't reported back as a change.
    Cmb_ShellDrawMode->setCurrentIndex(int(FOptions.PreviewShellDrawMode));
    Lay_DrawMode->layout()->addWidget(Cmb_ShellDrawMode);
    Lay_option->layout()->addWidget(Lay_DrawMode);
    connect(Cmb_ShellDrawMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        FOptions.PreviewShellDrawMode = TShellDrawMode(index);
        RunConfigChanged();
    });
}

void TFrame_PreviewControllerPanel::CreateColorRow()
{
    Lay_colorList = Row(Lay_option, "Lay_colorList");
    // There must be at least as many names as SwatchColors has entries, since the loop reads both
    // with one index.
    static const char* const names[] = {"Rect_color1", "Rectangle11", "Rectangle12",
                                        "Rectangle13", "Rectangle14", "Rectangle3"};
    for (int i = 0; i < SwatchColors().size(); ++i) {
        auto* swatch = new TSwatch(Lay_colorList, SwatchColors()[i], [this](Fmx::TAlphaColor color) {
            // The colour box is created after this loop; the lambda finds it through the member at
            // the time of the click. Should SetColor raise OnChanged, the call below finds the
            // colour already stored and doesn't report again.
            QxComboColorBox1->SetColor(color);
            ChooseBackground(color);
        });
        swatch->setObjectName(QLatin1String(names[i]));
        Lay_colorList->layout()->addWidget(swatch);
    }
    QxComboColorBox1 = new TQxComboColorBox(Lay_colorList);
    QxComboColorBox1->setObjectName(QStringLiteral("QxComboColorBox1"));
    QxComboColorBox1->SetIsUseGradient(false);
    QxComboColorBox1->SetIsUseAlpha(false);
    QxComboColorBox1->setFixedSize(40, 20);
    QxComboColorBox1->SetColor(FOptions.PreviewBackgroundColor);
    QxComboColorBox1->OnChanged = [this](QObject*) { ChooseBackground(QxComboColorBox1->Color()); };
    Lay_colorList->layout()->addWidget(QxComboColorBox1);
    // The stretch takes up the spare width and keeps the squares together on the left.
    static_cast<QHBoxLayout*>(Lay_colorList->layout())->addStretch(1);
    Lay_option->layout()->addWidget(Lay_colorList);
}

void TFrame_PreviewControllerPanel::ChooseBackground(Fmx::TAlphaColor color)
{
    // Choosing the colour already in use causes no report.
    if (FOptions.PreviewBackgroundColor == color)
        return;
    FOptions.PreviewBackgroundColor = color;
    RunConfigChanged();
}

void TFrame_PreviewControllerPanel::RunConfigChanged()
{
    if (OnRunConfigChange)
        OnRunConfigChange();
}

void TFrame_PreviewControllerPanel::EnableDependentOptions()
{
    // With links shown all the time, the hover and hint boxes are greyed out; their ticks and
    // stored values stay as they are. Scrolling comments needs both visible comments and a phone
    // or tablet project.
    Chk_HintLinks->setEnabled(!FOptions.IsPreviewDisplayLinkArea);
    Chk_ShowLinksWhenHovered->setEnabled(!FOptions.IsPreviewDisplayLinkArea);
    Chk_ScrollComments->setEnabled(FOptions.IsPreviewDisplayCommentComs && IsPhoneOrTablet(FPlatform));
}

// Collapsed, only the zoom row shows; expanded, every row that the project
// has, stacked by the list's layout.
void TFrame_PreviewControllerPanel::ApplyOptionCollapse()
{
    const bool collapsed = FOptions.IsPreviewSwitchPanel;
    const bool phone = IsPhoneOrTablet(FPlatform);
    for (QWidget* row : {static_cast<QWidget*>(Chk_ShowLinks), static_cast<QWidget*>(Chk_ShowLinksWhenHovered),
                         static_cast<QWidget*>(Chk_HintLinks), static_cast<QWidget*>(Chk_ShowRemarkFlag),
                         static_cast<QWidget*>(Chk_ShowRemark), static_cast<QWidget*>(Chk_ShowCommentComs),
                         static_cast<QWidget*>(Chk_ScrollComments), static_cast<QWidget*>(Chk_ShowAllPages)})
        row->setVisible(!collapsed);
    // The system and draw mode rows apply to phone and tablet projects only, and the colour row is
    // left out for MtBlank.
    Lay_OS->setVisible(!collapsed && phone);
    Lay_DrawMode->setVisible(!collapsed && phone);
    Lay_colorList->setVisible(!collapsed && FPlatform != TVellPlatform::MtBlank);
    if (collapsed)
        Lay_option->setFixedHeight(CollapsedOptionHeight);
    else {
        // setFixedHeight sets the minimum and the maximum, so both must be released here or the
        // expanded rows would stay squeezed into the collapsed height.
        Lay_option->setMinimumHeight(0);
        Lay_option->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The button shows what a click will bring, not the present state: collapsed, it offers more
    // options.
    Btn_switch->SetBitmap(PreviewGlyph(collapsed ? TPreviewGlyph::MoreOptions : TPreviewGlyph::BaseOptions, 30,
                                       QColor(0x50, 0x50, 0x50)));
    Btn_switch->setToolTip(MessageText(collapsed ? TVellMessageID::msgPreviewSwitchMoreOption
                                                 : TVellMessageID::msgPreviewSwitchBaseOption));
}

void TFrame_PreviewControllerPanel::SetPageName(const QString& value)
{
    Lab_Page->setText(value);
}

void TFrame_PreviewControllerPanel::SetProjectName(const QString& value)
{
    Lab_ProjectTitle->setText(value);
}

void TFrame_PreviewControllerPanel::SetVellPlatform(TVellPlatform value)
{
    FPlatform = value;
    // Both steps read FPlatform, so they have to follow the assignment.
    EnableDependentOptions();
    ApplyOptionCollapse();
}

void TFrame_PreviewControllerPanel::SetProjectManager(TProjectManager* manager)
{
    FProjectManager = manager;
    // The tree is made on the first call with a manager; without one there is no tree, and the
    // other methods check FTree for that.
    if (!manager || FTree)
        return;
    FTree = new TVellSimpleProjectTree(Lay_Project, manager);
    // The run's own tree: a click opens the page in the run, never in the editor.
    FTree->SetIsAssociationManagerStatus(false);
    FTree->SetIsUserControlClick(true);
    FTree->SetOnItemClick([this](TVellTreeViewItem* item) {
        // An item may stand for something other than a page; the cast then gives null and the
        // click is ignored.
        auto* page = item ? dynamic_cast<TVellPage*>(item->DataSource()) : nullptr;
        if (page && OnOpenPageChange)
            OnOpenPageChange(page);
    });
    Lay_Project->layout()->addWidget(FTree);
    ReloadTree();
}

void TFrame_PreviewControllerPanel::ReloadTree()
{
    if (!FTree)
        return;
    // Loads the tree anew, then folds its top two levels. Deeper levels are out of sight below
    // them and are not touched.
    FTree->LoadProject(FExportOptions.IsHtmlShowAllPageNode);
    for (int i = 0; i < FTree->RootCount(); ++i) {
        TVellTreeViewItem* root = FTree->RootItem(i);
        root->setExpanded(false);
        for (int j = 0; j < root->childCount(); ++j)
            root->child(j)->setExpanded(false);
    }
    // Comes after the folding, so that whatever OpenPage unfolds isn't folded again.
    if (FPage)
        FTree->OpenPage(FPage);
    if (OnProjectTreeLoaded)
        OnProjectTreeLoaded(FTree);
}

void TFrame_PreviewControllerPanel::InitSelectShellOS(TShellOS projectShellOS)
{
    // A phone or tablet project brings its own system; for other platforms the stored choice is
    // shown.
    const TShellOS shown = IsPhoneOrTablet(FPlatform) ? projectShellOS : FOptions.PreviewShellOS;
    // Without the blocker the index change would run the handler from CreateShellRows and
    // overwrite the stored choice with the project's system. ShellOS reads the box, so it still
    // gives the system shown.
    const QSignalBlocker quiet(Cmb_OS);
    Cmb_OS->setCurrentIndex(int(shown));
}

void TFrame_PreviewControllerPanel::SetControllerPanelVisible(bool value)
{
    FFloatAni.StopAtCurrent();
    // A hidden panel is first placed just outside the left edge. One that is still sliding out is
    // left where it is and turns round from there.
    if (value && !isVisible()) {
        move(-width(), y());
        show();
    }
    FFloatAni.SetStartFromCurrent(true);
    FFloatAni.SetStopValue(value ? 0 : -width());
    FFloatAni.Start();
    // Told when the slide begins, not when it ends; the steps in between arrive through
    // OnPositionChange.
    if (OnSwitchShow)
        OnSwitchShow(value);
}

bool TFrame_PreviewControllerPanel::IsShowLinkHotArea() const
{
    return Chk_ShowLinks->isChecked();
}

bool TFrame_PreviewControllerPanel::IsShowLinkHotAreaWihthHover() const
{
    return Chk_ShowLinksWhenHovered->isChecked();
}

bool TFrame_PreviewControllerPanel::IsShowCommentComs() const
{
    return Chk_ShowCommentComs->isChecked();
}

TShellOS TFrame_PreviewControllerPanel::ShellOS() const
{
    // With no item chosen the index is -1, which is read as the first item.
    return TShellOS(qMax(0, Cmb_OS->currentIndex()));
}

TShellDrawMode TFrame_PreviewControllerPanel::ShellDrawMode() const
{
    return TShellDrawMode(qMax(0, Cmb_ShellDrawMode->currentIndex()));
}

float TFrame_PreviewControllerPanel::ZoomScale() const
{
    return FZoomComboEdit->Value() / 100.0f;
}

void TFrame_PreviewControllerPanel::SelectPage(TVellPage* page)
{
    // Kept even when there is no tree yet, so that ReloadTree can open the page later. A null page
    // clears the name but leaves the tree as it stands.
    FPage = page;
    SetPageName(page ? page->Title() : QString());
    if (FTree && page)
        FTree->OpenPage(page);
}

void TFrame_PreviewControllerPanel::SetZoomValue(float value)
{
    // The exact value is kept here, while the box takes whole percents: 0.333 is shown as 33, and
    // ZoomScale then gives 0.33.
    FZoomValue = value;
    FZoomComboEdit->SetValue(int(std::lround(value * 100)));
}

int TFrame_PreviewControllerPanel::CoveredLeft() const
{
    // Follows the slide: a panel 300 wide at x -100 covers 200, and a hidden one covers nothing.
    return isVisible() ? qMax(0, width() + x()) : 0;
}

void TFrame_PreviewControllerPanel::ZoomBoxChanged(int value)
{
    const float scale = value / 100.0f;
    // An entry equal to the stored scale stops here, so OnZoomChange is called only for a real
    // change, such as 150 turning a scale of 1 into 1.5.
    if (qFuzzyCompare(scale, FOptions.PreviewScale))
        return;
    FOptions.PreviewScale = scale;
    FZoomValue = scale;
    if (OnZoomChange)
        OnZoomChange(scale);
}

// "Original size" is a zoom the user chose like any other: it is kept for
// the next run too.
void TFrame_PreviewControllerPanel::FitZoom()
{
    SetZoomValue(1);
    // Stored here directly, so the option is 1 before the report below goes out.
    FOptions.PreviewScale = 1;
    RunConfigChanged();
}
