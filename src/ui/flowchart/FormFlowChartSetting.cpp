/*
 * Edits the flow chart's display settings, with each change taking effect at once and no step to
 * confirm or undo it. The constructor builds and wires the controls without texts,
 * LoadLanguageTexts fills those in, and SetPresenter loads the current values and marks the
 * matching shell tile. From then on colours, check boxes and tiles write straight to the
 * presenter's parameters, except while FFilling says that the dialog itself is setting the
 * controls. The two export options take another path: SetPresenter reads them from the program's
 * options and the destructor writes them back, so the loading has to come first.
 */
#include "ui/flowchart/FormFlowChartSetting.h"

#include "ui/controls/TQxComboColorBox.h"
#include "model/flowchart/UFlowChartParams.h"
#include "ui/flowchart/UFlowChartPresenter.h"
#include "base/options/UOptionSectionsViews.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

using TShellStyle = TFlowChartParams::TShellStyle;

// What one shell tile stands for: the pair of values that a click on it writes to the parameters.
struct TStyleChoice {
    TShellStyle Style;
    bool VolumeButtons;
};
// The index is the tile's tag. SetPresenter works out tags 0, 1 and 2 from this order and the
// constructor makes three tiles, so a change here must be carried through to both.
constexpr TStyleChoice StyleChoices[] = {
    {TShellStyle::sWireframe, true},
    {TShellStyle::sSimulation, true},
    {TShellStyle::sWireframe, false},
};

// A small phone in the style a tile stands for, drawn rather than shipped.
QPixmap StylePicture(const TStyleChoice& choice)
{
    QPixmap pixmap(60, 72);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool real = choice.Style == TShellStyle::sSimulation;
    p.setPen(QPen(real ? QColor(0x33, 0x33, 0x33) : QColor(0x99, 0x99, 0x99), 2));
    p.setBrush(real ? QColor(0x55, 0x55, 0x55) : QColor(0xFA, 0xFA, 0xFA));
    p.drawRoundedRect(QRectF(16, 4, 30, 62), 6, 6);
    // Only the brush changes; the screen's outline keeps the pen of the body around it.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(19, 12, 24, 44));
    // Two short bars at x = 14, just outside the body's left edge at 16. They alone tell the first
    // tile from the third.
    if (choice.VolumeButtons) {
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 2));
        p.drawLine(QPointF(14, 16), QPointF(14, 26));
        p.drawLine(QPointF(14, 30), QPointF(14, 40));
    }
    return pixmap;
}

} // namespace

// Keeps the labels within reach of LoadLanguageTexts. It does not own them: they are child
// widgets, which Qt deletes with their parents.
struct TFrm_FlowChartSetting::TLabels {
    QLabel* FlowBackground = nullptr;
    QLabel* FlowBackgroundColor = nullptr;
    QLabel* AllLinkColor = nullptr;
    QLabel* CurrentLinkColor = nullptr;
    QLabel* TextTitle = nullptr;
    QLabel* PageTitle = nullptr;
    QLabel* PageIndexTitle = nullptr;
    QLabel* Shell = nullptr;
    QLabel* ShellBgColor = nullptr;
    QLabel* ShellBorderColor = nullptr;
    QLabel* ScreenBorderColor = nullptr;
    QLabel* Other = nullptr;
};

TFrm_FlowChartSetting::TFrm_FlowChartSetting(QWidget* parent)
    : TFrm_Dialog(parent), FLabels(std::make_unique<TLabels>())
{
    setObjectName(QStringLiteral("Frm_FlowChartSetting"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    // Takes the pointer by reference, so the new label is stored in FLabels. It has no text until
    // LoadLanguageTexts runs.
    auto section = [&](QLabel*& title) {
        title = new QLabel(ClientArea());
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(title);
        auto* line = new QFrame(ClientArea());
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
        column->addWidget(line);
    };
    // Returns the layout of a new indented line, to be filled by the caller; the line is already
    // in the column.
    auto row = [&]() {
        auto* w = new QWidget(ClientArea());
        w->setFixedHeight(30);
        auto* r = new QHBoxLayout(w);
        r->setContentsMargins(40, 0, 0, 0);
        column->addWidget(w);
        return r;
    };
    // Creates a label and its colour box and stores both through the references. Adding them to
    // the row's layout makes the row widget their parent in place of the client area.
    auto pair = [&](QHBoxLayout* r, QLabel*& label, TQxComboColorBox*& box, bool alpha, int width = 110) {
        label = new QLabel(ClientArea());
        label->setFixedWidth(width);
        box = ColorBox(ClientArea(), alpha);
        r->addWidget(label);
        r->addWidget(box);
        r->addSpacing(20);
    };
    section(FLabels->FlowBackground);
    QHBoxLayout* r = row();
    pair(r, FLabels->FlowBackgroundColor, Color_FlowBackground, false);
    pair(r, FLabels->AllLinkColor, Color_AllLinks, false);
    pair(r, FLabels->CurrentLinkColor, Color_CurrentLinks, false, 140);
    r->addStretch();
    section(FLabels->TextTitle);
    r = row();
    pair(r, FLabels->PageTitle, Color_PageTitle, false);
    pair(r, FLabels->PageIndexTitle, Color_PageIndexTitle, false);
    r->addStretch();
    section(FLabels->Shell);
    auto* tiles = new QWidget(ClientArea());
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(40, 4, 0, 4);
    tileRow->setSpacing(10);
    // The tile's tag is also its position in FStyleTiles, which eventFilter uses to find out which
    // tile was clicked.
    for (int tag = 0; tag < 3; ++tag) {
        auto* tile = new QFrame(tiles);
        // The name must differ from tile to tile, as MarkStyleTile uses it as the style sheet
        // selector.
        tile->setObjectName(QStringLiteral("Rect_PhoneStyle%1").arg(tag));
        tile->setFixedSize(86, 86);
        auto* picture = new QLabel(tile);
        picture->setPixmap(StylePicture(StyleChoices[tag]));
        picture->setAlignment(Qt::AlignCenter);
        auto* inner = new QVBoxLayout(tile);
        inner->addWidget(picture);
        // Lets the mouse events go to the tile, the object that the event filter watches, and not
        // to the picture covering it.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        tile->installEventFilter(this);
        tile->setCursor(Qt::PointingHandCursor);
        tileRow->addWidget(tile);
        FStyleTiles.append(tile);
    }
    tileRow->addStretch();
    column->addWidget(tiles);
    r = row();
    pair(r, FLabels->ShellBgColor, Color_ShellBackground, true);
    pair(r, FLabels->ShellBorderColor, Color_ShellBorder, true);
    r->addStretch();
    r = row();
    Chk_ShowScreenBorder = new QCheckBox(ClientArea());
    r->addWidget(Chk_ShowScreenBorder);
    r->addSpacing(20);
    pair(r, FLabels->ScreenBorderColor, Color_ScreenBorder, true);
    r->addStretch();
    section(FLabels->Other);
    // The list holds the addresses of the members, so the loop can create each box and store it in
    // its member. Its order is the order on screen.
    for (QCheckBox** box : {&Chk_ShowSelPageLinks, &Chk_ExportTransparentBackground, &Chk_ExportShowLinks,
                            &Chk_ShowAllPages, &Chk_ShowHideChildPages}) {
        *box = new QCheckBox(ClientArea());
        (*box)->setFixedHeight(26);
        (*box)->setContentsMargins(40, 0, 0, 0);
        auto* holder = row();
        holder->addWidget(*box);
        holder->addStretch();
    }
    column->addStretch();
    // The bottom row: the dialog's only button, on the right.
    Btn_Close = new QPushButton(ClientArea());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setFixedSize(86, 30);
    // Closing rolls nothing back, since the changes were applied as they were made.
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 20, 0, 0);
    bottom->addStretch();
    bottom->addWidget(Btn_Close);
    column->addLayout(bottom);

    // All eight boxes share one handler. It writes every colour, so a change in one box also
    // rewrites the other seven with the values they show.
    for (TQxComboColorBox* box : {Color_FlowBackground, Color_AllLinks, Color_CurrentLinks, Color_PageTitle,
                                  Color_PageIndexTitle, Color_ShellBackground, Color_ShellBorder, Color_ScreenBorder})
        box->OnChanged = [this](QObject*) { ApplyColors(); };
    // Connects a box to one setter. The presenter is looked up at each toggle, so a presenter set
    // later is the one that receives the change, and nothing is written while there is none or
    // while the dialog is being filled.
    auto check = [this](QCheckBox* box, std::function<void(TFlowChartParams&, bool)> apply) {
        connect(box, &QCheckBox::toggled, this, [this, apply](bool on) {
            if (FPresenter && FPresenter->Params() && !FFilling)
                apply(*FPresenter->Params(), on);
        });
    };
    // The two export boxes are missing from this list because they do not belong to the chart's
    // parameters; the destructor reads their state.
    check(Chk_ShowScreenBorder, [](TFlowChartParams& p, bool on) { p.SetShellScreenBorderVisible(on); });
    check(Chk_ShowSelPageLinks, [](TFlowChartParams& p, bool on) { p.SetSelectedPageFreezeLinkLine(on); });
    check(Chk_ShowHideChildPages, [](TFlowChartParams& p, bool on) { p.SetIsShowHideChildPage(on); });
    check(Chk_ShowAllPages, [](TFlowChartParams& p, bool on) { p.SetIsShowHidePage(on); });
    // With every hidden page shown their children are shown anyway.
    connect(Chk_ShowAllPages, &QCheckBox::toggled, this, [this](bool on) { Chk_ShowHideChildPages->setEnabled(!on); });

    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(750, 661);
}

TFrm_FlowChartSetting::~TFrm_FlowChartSetting()
{
    // The export options are kept however the dialog is left.
    TFlowChartData& options = *AppOption()->FlowChart();
    // The boxes still exist at this point: child widgets are deleted by the base class destructor,
    // which runs after this body.
    options.ExportImageBackgroundTransparent = Chk_ExportTransparentBackground->isChecked();
    options.ExportImageContainLinkLine = Chk_ExportShowLinks->isChecked();
}

// One set of restrictions for all the colour boxes. Only the three shell colours are created with
// alpha; the background, link and title colours are opaque.
TQxComboColorBox* TFrm_FlowChartSetting::ColorBox(QWidget* parent, bool alpha)
{
    auto* box = new TQxComboColorBox(parent);
    box->SetIsUseGradient(false);
    box->SetIsUseAlpha(alpha);
    box->SetShowRecentColors(false);
    box->SetShowFavoriteColors(false);
    box->SetShowPicker(false);
    box->setFixedSize(60, 22);
    return box;
}

void TFrm_FlowChartSetting::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgOption));
    // Every label in TLabels has its row here, and a new one needs a row too or it stays blank.
    // The method only sets texts and creates nothing, so it can run again.
    const struct {
        QLabel* Label;
        TVellMessageID Id;
    } labels[] = {
        {FLabels->FlowBackground, TVellMessageID::msgPagePropertyBackground},
        {FLabels->FlowBackgroundColor, TVellMessageID::msgFlowChartBackgroundColor},
        {FLabels->AllLinkColor, TVellMessageID::msgFlowChartLinkLineColor},
        {FLabels->CurrentLinkColor, TVellMessageID::msgFlowChartSelectLinkLineColor},
        {FLabels->TextTitle, TVellMessageID::msgText},
        {FLabels->PageTitle, TVellMessageID::msgComDefaultTextTitle},
        {FLabels->PageIndexTitle, TVellMessageID::msgFlowChartPageNumber},
        {FLabels->Shell, TVellMessageID::msgFlowChartDeviceShell},
        {FLabels->ShellBgColor, TVellMessageID::msgPagePropertyBackground},
        {FLabels->ShellBorderColor, TVellMessageID::msgBorder},
        {FLabels->ScreenBorderColor, TVellMessageID::msgFlowChartDeviceShellScreenBorderColor},
        {FLabels->Other, TVellMessageID::msgOthers},
    };
    for (const auto& l : labels)
        l.Label->setText(MessageText(l.Id));
    Chk_ShowScreenBorder->setText(MessageText(TVellMessageID::msgFlowChartDeviceShellScreenBorderVisible));
    Chk_ShowSelPageLinks->setText(MessageText(TVellMessageID::msgFlowChartOnlyShowSelectPageLinkLine));
    Chk_ExportTransparentBackground->setText(MessageText(TVellMessageID::msgFlowChartExportImageBackgrounTransparent));
    Chk_ExportShowLinks->setText(MessageText(TVellMessageID::msgFlowChartExportImageShowLinkLine));
    Chk_ShowAllPages->setText(MessageText(TVellMessageID::msgFlowChartShowHidePage));
    Chk_ShowHideChildPages->setText(MessageText(TVellMessageID::msgFlowChartShowPageParentHidden));
    Btn_Close->setText(MessageText(TVellMessageID::msgClose));
}

void TFrm_FlowChartSetting::SetPresenter(TFlowChartPresenter* presenter)
{
    // Stored even when null. The controls then keep what they show, and the handlers ignore
    // changes because they test the presenter first.
    FPresenter = presenter;
    const TFlowChartParams* params = presenter ? presenter->Params() : nullptr;
    if (!params)
        return;
    // Keeps the handlers from writing during the filling. ApplyColors reads all eight boxes, so a
    // change reported by the first would overwrite the parameters with the old colours of boxes
    // not yet filled.
    FFilling = true;
    Color_FlowBackground->SetColorProperty(params->BackgroundColor());
    Color_AllLinks->SetColorProperty(params->LinkLineColor());
    Color_CurrentLinks->SetColorProperty(params->PageSelectedLinkLineColor());
    Color_PageIndexTitle->SetColorProperty(params->PageIndexTitleColor());
    Color_PageTitle->SetColorProperty(params->PageTitleColor());
    Color_ShellBackground->SetColorProperty(params->ShellBackgroundColor());
    Color_ShellBorder->SetColorProperty(params->ShellBorderColor());
    Color_ScreenBorder->SetColorProperty(params->ShellScreenBorderColor());
    Chk_ShowSelPageLinks->setChecked(params->SelectedPageFreezeLinkLine());
    Chk_ShowScreenBorder->setChecked(params->ShellScreenBorderVisible());
    Chk_ShowAllPages->setChecked(params->IsShowHidePage());
    Chk_ShowHideChildPages->setChecked(params->IsShowHideChildPage());
    // Set directly because toggled fires only on a change: if the box was already unchecked,
    // setChecked(false) would not bring the handler into play.
    Chk_ShowHideChildPages->setEnabled(!params->IsShowHidePage());
    const TFlowChartData& options = *AppOption()->FlowChart();
    Chk_ExportTransparentBackground->setChecked(options.ExportImageBackgroundTransparent);
    Chk_ExportShowLinks->setChecked(options.ExportImageContainLinkLine);
    FFilling = false;
    // Tile 2 stands for every shell without volume buttons, whatever its style. With buttons,
    // simulation gives 1 and any other style 0.
    int tag = 2;
    if (params->ShellIsShowVolumnButtons())
        tag = params->ShellStyle() == TShellStyle::sSimulation ? 1 : 0;
    // Only marks the tile; going through OnStyleClick would write the values back to the
    // parameters.
    MarkStyleTile(tag);
}

void TFrm_FlowChartSetting::ApplyColors()
{
    if (!FPresenter || !FPresenter->Params() || FFilling)
        return;
    TFlowChartParams& p = *FPresenter->Params();
    // The background goes through the presenter, while the other seven colours are set on the
    // parameters directly.
    FPresenter->SetBackgroundColor(Color_FlowBackground->Color());
    p.SetLinkLineColor(Color_AllLinks->Color());
    p.SetPageSelectedLinkLineColor(Color_CurrentLinks->Color());
    p.SetPageIndexTitleColor(Color_PageIndexTitle->Color());
    p.SetPageTitleColor(Color_PageTitle->Color());
    p.SetShellBackgroundColor(Color_ShellBackground->Color());
    p.SetShellBorderColor(Color_ShellBorder->Color());
    p.SetShellScreenBorderColor(Color_ScreenBorder->Color());
}

void TFrm_FlowChartSetting::MarkStyleTile(int tag)
{
    // Restyles all the tiles, so the previous mark goes without being remembered. A tag outside
    // the list would leave none marked.
    for (int i = 0; i < FStyleTiles.size(); ++i) {
        QFrame* tile = FStyleTiles[i];
        // The selector limits the border to the tile; a rule without one would also apply to the
        // picture label inside it.
        const QString id = QStringLiteral("#") + tile->objectName();
        tile->setStyleSheet(i == tag ? id + QStringLiteral(" { border: 2px solid #41C7D6; border-radius: 4px; }")
                                     : id + QStringLiteral(" { border: none; }"));
    }
}

void TFrm_FlowChartSetting::OnStyleClick(int tag)
{
    if (tag < 0 || tag >= FStyleTiles.size())
        return;
    // The mark moves even without a presenter; only the writing below needs one.
    MarkStyleTile(tag);
    if (!FPresenter || !FPresenter->Params())
        return;
    // Both values are written, as a tile stands for the pair. Tag 2 sets wireframe without
    // buttons, which SetPresenter turns back into tag 2.
    FPresenter->Params()->SetShellStyle(StyleChoices[tag].Style);
    FPresenter->Params()->SetShellIsShowVolumnButtons(StyleChoices[tag].VolumeButtons);
}

bool TFrm_FlowChartSetting::eventFilter(QObject* watched, QEvent* event)
{
    // The cast pointer is only compared with the list and never followed, so it does no harm when
    // another object is watched; indexOf then gives -1. The event is passed on to the base class
    // in either case, so a click is noticed but not consumed.
    if (event->type() == QEvent::MouseButtonRelease)
        if (const int tag = FStyleTiles.indexOf(static_cast<QFrame*>(watched)); tag >= 0)
            OnStyleClick(tag);
    return TFrm_Dialog::eventFilter(watched, event);
}
