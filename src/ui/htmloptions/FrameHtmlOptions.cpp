/*
 * Lets the user choose what an exported or published page offers, and turns the choices into a
 * THtmlOptions. The constructor builds the controls, then sets their texts and stored values; the
 * setters for platform and online state later show or hide rows through UpdateRows. GetHtmlOptions
 * combines the boxes with the current preview options and leaves the program's options alone,
 * while SaveOptions writes the choices back. The start icon takes its own path: LoadIcon writes
 * the picture to FIconPath at once, and SaveOptions stores only that path.
 */
#include "ui/htmloptions/FrameHtmlOptions.h"

#include "model/htmlexport/UHtmlExporter.h"
#include "base/utils/UGraphicUtils.h"
#include "base/options/UAppFolders.h"
#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TVellPlatform;

namespace {

constexpr int IconSide = 256;
constexpr int IconShown = 56;
constexpr int PasswordLength = 12;

bool IsPhoneOrTablet(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

// A row of its own, so that it shows and hides as one.
QWidget* Row(QWidget* parent, const char* name, std::initializer_list<QWidget*> widgets)
{
    // The widgets already exist as children of the frame and are moved into the row, which owns
    // them from then on; the stretch at the end keeps them to one side.
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(row);
        box->addWidget(w);
    }
    box->addStretch(1);
    return row;
}

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// One chooser serves every frame: it is made at the first call, and the reference lets a caller
// put another in its place for all later picks.
TFrm_HtmlOptions::TIconChooser& TFrm_HtmlOptions::IconChooser()
{
    static TIconChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

// The order matters: the later steps use the controls BuildControls makes, and UpdateRows the rows
// as well. The platform is still the default MtMobile here, so the shell list starts with the
// phone names until SetProjectPlatform is called.
TFrm_HtmlOptions::TFrm_HtmlOptions(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frm_HtmlOptions"));
    BuildControls();
    LoadLanguageTexts();
    LoadFromOptions();
    FillShellList();
    UpdateRows();
}

void TFrm_HtmlOptions::BuildControls()
{
    Chk_ShowControlPanel = Named(new QCheckBox(this), "Chk_ShowControlPanel");
    Chk_IsShowTools = Named(new QCheckBox(this), "Chk_IsShowTools");
    Chk_ShowiOSGuide = Named(new QCheckBox(this), "Chk_ShowiOSGuide");
    Chk_ShowQRCode = Named(new QCheckBox(this), "Chk_ShowQRCode");
    Chk_ShowInvitationInfo = Named(new QCheckBox(this), "Chk_ShowInvitationInfo");
    Chk_IsShowAllPageNode = Named(new QCheckBox(this), "Chk_IsShowAllPageNode");
    Cmb_Shell = Named(new QComboBox(this), "Cmb_Shell");
    ColorBtn_BackgroundColor = Named(new QPushButton(this), "ColorBtn_BackgroundColor");
    FIconControl = Named(new QToolButton(this), "Img_StartIcon");
    FIconControl->setIconSize(QSize(IconShown, IconShown));
    // Eight more than the icon leaves 4 pixels around it on each side: 56 + 8 = 64.
    FIconControl->setFixedSize(IconShown + 8, IconShown + 8);
    FIconControl->setCursor(Qt::PointingHandCursor);
    connect(FIconControl, &QToolButton::clicked, this, [this] { OnSelectIcon(); });
    Chk_AlwayDisplayLink = Named(new QCheckBox(this), "Chk_AlwayDisplayLink");
    Chk_DisplayLinkWhenMouseOver = Named(new QCheckBox(this), "Chk_DisplayLinkWhenMouseOver");
    Chk_DisplayRemarkWhenMouseOver = Named(new QCheckBox(this), "Chk_DisplayRemarkWhenMouseOver");
    Chk_DisplayMarkupCom = Named(new QCheckBox(this), "Chk_DisplayMarkupCom");
    Lbl_Pwd = Named(new QLabel(this), "Lbl_Pwd");
    Edt_Pwd = Named(new QLineEdit(this), "Edt_Pwd");
    Edt_Pwd->setMaxLength(PasswordLength);
    FLblShell = new QLabel(this);
    FLblBackground = new QLabel(this);
    FLblIcon = new QLabel(this);
    FLblPreviewDefaults = new QLabel(this);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QVBoxLayout();
    rows->setSpacing(6);
    columns->addLayout(rows, 1);
    auto* icon = new QVBoxLayout();
    icon->addWidget(FLblIcon);
    icon->addWidget(FIconControl);
    icon->addStretch(1);
    columns->addLayout(icon);

    rows->addWidget(Row(this, "Lay_ControlPanel", {Chk_ShowControlPanel}));
    rows->addWidget(Row(this, "Lay_Tools", {Chk_IsShowTools}));
    rows->addWidget(Lay_iOSGuide = Row(this, "Lay_iOSGuide", {Chk_ShowiOSGuide}));
    rows->addWidget(Lay_QRCode = Row(this, "Lay_QRCode", {Chk_ShowQRCode}));
    rows->addWidget(Layout6 = Row(this, "Layout6", {Chk_ShowInvitationInfo}));
    rows->addWidget(Row(this, "Lay_HiddenPages", {Chk_IsShowAllPageNode}));
    rows->addWidget(Lay_Shell = Row(this, "Lay_Shell", {FLblShell, Cmb_Shell}));
    rows->addWidget(Lay_Background = Row(this, "Lay_Background", {FLblBackground, ColorBtn_BackgroundColor}));
    Lay_PreviewDefaultSettings = Named(new QWidget(this), "Lay_PreviewDefaultSettings");
    auto* defaults = new QGridLayout(Lay_PreviewDefaultSettings);
    defaults->setContentsMargins(0, 0, 0, 0);
    defaults->addWidget(FLblPreviewDefaults, 0, 0, 1, 2);
    QCheckBox* const previewBoxes[] = {Chk_AlwayDisplayLink, Chk_DisplayLinkWhenMouseOver,
                                       Chk_DisplayRemarkWhenMouseOver, Chk_DisplayMarkupCom};
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = previewBoxes[i];
        box->setParent(Lay_PreviewDefaultSettings);
        // Row 0 holds the heading across both columns, so the boxes start at row 1: box 0 goes to
        // row 1, column 0, and box 3 to row 2, column 1.
        defaults->addWidget(box, 1 + i / 2, i % 2);
    }
    rows->addWidget(Lay_PreviewDefaultSettings);
    rows->addWidget(Lay_Pwd = Row(this, "Lay_Pwd", {Lbl_Pwd, Edt_Pwd}));
    rows->addStretch(1);

    // The shell follows the run mode's choice, the background the run
    // mode's colour; the invitation is never offered.
    Layout6->hide();
    Lay_Shell->hide();
    Lay_Background->hide();
    Lay_PreviewDefaultSettings->hide();
}

void TFrm_HtmlOptions::LoadLanguageTexts()
{
    using M = TVellMessageID;
    Chk_ShowControlPanel->setText(MessageText(M::msgExportHtmlShowControlPanel));
    Chk_IsShowTools->setText(MessageText(M::msgExportHtmlShowPreviewTools));
    Chk_ShowiOSGuide->setText(MessageText(M::msgExportHtmlShowiOSGuide));
    Chk_ShowQRCode->setText(MessageText(M::msgExportHtmlShowQRCode));
    Chk_IsShowAllPageNode->setText(MessageText(M::msgExportHtmlShowAllPages));
    FLblShell->setText(MessageText(M::msgExportPictureDeviceFrame));
    FLblBackground->setText(MessageText(M::msgBackColor));
    FLblIcon->setText(MessageText(M::msgExportHtmlStartIcon));
    FLblPreviewDefaults->setText(MessageText(M::msgExportHtmlDefaultPreviewOptions));
    Lbl_Pwd->setText(MessageText(M::msgCloudSharePasswordProtect));
    Chk_AlwayDisplayLink->setText(MessageText(M::msgPreviewAlwayDisplayLink));
    Chk_DisplayLinkWhenMouseOver->setText(MessageText(M::msgPreviewDisplayLinkWhenMouseOver));
    Chk_DisplayRemarkWhenMouseOver->setText(MessageText(M::msgPreviewDisplayRemarkWhenMouseOver));
    Chk_DisplayMarkupCom->setText(MessageText(M::msgPreviewDisplayMarkupCom));
    if (LanguageManager().CurrentLocale() != TVellLanguageLocale::mslChinese)
        Lbl_Pwd->setFixedWidth(120);
}

void TFrm_HtmlOptions::LoadFromOptions()
{
    const TExportData& e = *AppOption()->ExportData();
    const TPreviewData& p = *AppOption()->Preview();
    Chk_ShowControlPanel->setChecked(e.IsHtmlShowControllerPanel);
    Chk_IsShowTools->setChecked(e.IsHtmlShowPreviewTools);
    Chk_ShowiOSGuide->setChecked(e.IsHtmlShowIOSGuide);
    Chk_ShowQRCode->setChecked(e.IsHtmlShowQRCode);
    // Its row stays hidden, but the box still carries the stored value so that SaveOptions writes
    // it back unchanged.
    Chk_ShowInvitationInfo->setChecked(e.IsHtmlShowInvitationInfo);
    Chk_IsShowAllPageNode->setChecked(e.IsHtmlShowAllPageNode);
    // The button has no colour value of its own; the dynamic property holds it as quint32, the
    // type SaveOptions asks for when reading it back.
    ColorBtn_BackgroundColor->setProperty("color", QVariant::fromValue(quint32(p.PreviewBackgroundColor)));
    Chk_AlwayDisplayLink->setChecked(p.IsPreviewDisplayLinkArea);
    Chk_DisplayLinkWhenMouseOver->setChecked(p.IsPreviewLinkAreaWhenHover);
    Chk_DisplayRemarkWhenMouseOver->setChecked(p.IsPreviewDisplayRemark);
    Chk_DisplayMarkupCom->setChecked(p.IsPreviewDisplayCommentComs);

    // The icon lives in a file of its own, so that a chosen picture is
    // never rewritten where the user keeps it. It is one file among the
    // user's settings, which outlives a restart and is not written anew
    // each time the options show.
    FIconPath = e.HtmlBrowserIcon;
    if (FIconPath.isEmpty())
        FIconPath = GetHtmlIconFile();
    // Must be set before LoadIcon, which falls back on it as long as there is no icon file at
    // FIconPath, and then writes it there.
    FIconPicture = QImage::fromData(THtmlExporter::BuiltInIcon());
    LoadIcon(QString());
}

void TFrm_HtmlOptions::LoadIcon(const QString& file)
{
    // An empty name means the icon file itself. A path that does not exist, given or stored, falls
    // back on the picture in memory; while the frame is being built that is the built-in icon.
    const QString source = file.isEmpty() ? FIconPath : file;
    QImage picture = QFileInfo::exists(source) ? QImage(source) : FIconPicture;
    // An existing file that is no readable picture ends here, before the shown icon or the file on
    // disk is touched.
    if (picture.isNull())
        return;
    FIconPicture = MakeSquareBitmap(picture, IconSide);
    // A failed write leaves the old icon file; the export then carries it.
    QDir().mkpath(QFileInfo(FIconPath).absolutePath());
    QSaveFile out(FIconPath);
    // QSaveFile writes aside and replaces the target only in commit, which is skipped when the PNG
    // cannot be encoded or written. ShowIcon follows either way, so screen and memory hold the new
    // picture even then.
    if (out.open(QIODevice::WriteOnly) && FIconPicture.save(&out, "PNG"))
        out.commit();
    ShowIcon();
}

void TFrm_HtmlOptions::ShowIcon()
{
    FIconControl->setIcon(QIcon(QPixmap::fromImage(FIconPicture)));
}

void TFrm_HtmlOptions::OnSelectIcon()
{
    const QString filter = MessageText(TVellMessageID::msgExportHtmlIconFile) +
                           QStringLiteral(" (*.png *.jpg *.bmp)");
    const QString file = IconChooser()(this, MessageText(TVellMessageID::msgExportHtmlStartIcon), filter);
    // A cancelled dialog gives an empty name, which must not reach LoadIcon: there it means the
    // stored icon file and would read it anew.
    if (!file.isEmpty())
        LoadIcon(file);
}

QString TFrm_HtmlOptions::SharePassword() const
{
    return Edt_Pwd->text();
}

// The box's length limit applies here too: a value of 15 characters is cut to its first 12, and
// SharePassword then returns those.
void TFrm_HtmlOptions::SetSharePassword(const QString& value)
{
    Edt_Pwd->setText(value);
}

void TFrm_HtmlOptions::SetIsOnline(bool value)
{
    FIsOnline = value;
    UpdateRows();
}

void TFrm_HtmlOptions::SetProjectPlatform(TVellPlatform value)
{
    FProjectPlatform = value;
    FillShellList();
    UpdateRows();
}

void TFrm_HtmlOptions::FillShellList()
{
    const QString stored = AppOption()->ExportData()->HtmlShellOS;
    const auto pair = [&](const QString& first, const QString& second) {
        Cmb_Shell->addItems({first, second});
        // Anything but the second name selects the first, so for a phone project a stored "web" or
        // an empty value shows iPhone, and only "Android" picks index 1.
        Cmb_Shell->setCurrentIndex(stored == second ? 1 : 0);
    };
    // Emptied first, since addItems appends and a second call would otherwise leave the former
    // platform's names.
    Cmb_Shell->clear();
    switch (FProjectPlatform) {
    case TVellPlatform::MtMobile:
        pair(QStringLiteral("iPhone"), QStringLiteral("Android"));
        break;
    case TVellPlatform::MtPad:
        pair(QStringLiteral("iPad"), QStringLiteral("Tablet"));
        break;
    default:
        Cmb_Shell->addItem(HtmlShellName(FPreviewShellOS, FProjectPlatform, true));
        Cmb_Shell->setCurrentIndex(0);
        break;
    }
}

void TFrm_HtmlOptions::UpdateRows()
{
    const bool device = IsPhoneOrTablet(FProjectPlatform);
    Lay_iOSGuide->setVisible(device);
    // Of the guide, the QR code and the password, a phone project on disk shows only the guide, a
    // published one all three, and a published web project only the password.
    Lay_QRCode->setVisible(FIsOnline && device);
    Lay_Pwd->setVisible(FIsOnline);
    setMinimumHeight(sizeHint().height());
}

THtmlOptions TFrm_HtmlOptions::GetHtmlOptions()
{
    // Read at each call rather than taken from the hidden preview boxes, so a change made to these
    // options since the frame was built is sent too.
    const TPreviewData& p = *AppOption()->Preview();
    FOptions.ShowControlPanel = Chk_ShowControlPanel->isChecked();
    FOptions.IsShowPreviewTools = Chk_IsShowTools->isChecked();
    // A choice the project is not offered (the QR code of a web project, the
    // iOS guide of a desktop one) keeps its box for the next project but is
    // not sent.
    FOptions.ShowQRCode = Chk_ShowQRCode->isChecked() && !Lay_QRCode->isHidden();
    // isHidden tells whether the row itself was hidden; isVisible would also be false while the
    // frame is not on screen, and would drop the choice then.
    FOptions.ShowIOSGuide = Chk_ShowiOSGuide->isChecked() && !Lay_iOSGuide->isHidden();
    FOptions.IsShowAllPageNode = Chk_IsShowAllPageNode->isChecked();
    // Comes from SetPreviewShellOS, not from Cmb_Shell, whose choice only SaveOptions uses.
    FOptions.ShellOS = HtmlShellName(FPreviewShellOS, FProjectPlatform, true);
    FOptions.BrowserIcon = FIconPath;
    FOptions.BackgroundColor = p.PreviewBackgroundColor;
    FOptions.AlwayDisplayLink = p.IsPreviewDisplayLinkArea;
    FOptions.DisplayLinkWhenMouseOver = p.IsPreviewLinkAreaWhenHover;
    FOptions.DisplayRemarkWhenMouseOver = p.IsPreviewDisplayRemark;
    FOptions.DisplayMarkupCom = p.IsPreviewDisplayCommentComs;
    FOptions.HintLinks = p.IsHintLinksWhenClick;
    FOptions.ScrollRemarks = p.IsScrollComments;
    FOptions.DisplayRemarkFlag = p.IsShowRemarkFlag;
    return FOptions;
}

void TFrm_HtmlOptions::SaveOptions() const
{
    TExportData& e = *AppOption()->ExportData();
    e.IsHtmlShowControllerPanel = Chk_ShowControlPanel->isChecked();
    e.IsHtmlShowPreviewTools = Chk_IsShowTools->isChecked();
    // Written as ticked even when the row is hidden, unlike in GetHtmlOptions, so saving from a
    // web project does not wipe the choice made for phones.
    e.IsHtmlShowIOSGuide = Chk_ShowiOSGuide->isChecked();
    e.IsHtmlShowQRCode = Chk_ShowQRCode->isChecked();
    e.IsHtmlShowInvitationInfo = Chk_ShowInvitationInfo->isChecked();
    e.IsHtmlShowAllPageNode = Chk_IsShowAllPageNode->isChecked();
    e.HtmlShellOS = Cmb_Shell->currentText();
    e.HtmlBackgroundColor = ColorBtn_BackgroundColor->property("color").value<quint32>();
    e.HtmlBrowserIcon = FIconPath;
}
