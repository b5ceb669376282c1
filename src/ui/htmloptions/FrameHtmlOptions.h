#pragma once
// What the browser player shows: its control panel and tool bar, the iOS
// guide and the QR code, the hidden pages, the start icon, and for a
// publication its share password. Used by the HTML export dialog and by the
// settings of a publication; the device shell and the preview defaults come
// from the run mode's options and are not edited here.
#include "ui/htmloptions/UVellDescriptor.h"

#include <QFrame>
#include <QImage>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrm_HtmlOptions : public QFrame {
public:
    // Asks for a picture file: the title and the file filter; empty when
    // cancelled. The program's file dialog unless a test replaces it.
    using TIconChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    static TIconChooser& IconChooser();

    explicit TFrm_HtmlOptions(QWidget* parent = nullptr);

    THtmlOptions GetHtmlOptions();
    // Writes the choices back into the export section of the options.
    void SaveOptions() const;
    // Asks for a picture and makes it the start icon.
    void OnSelectIcon();
    // Makes the picture in file the start icon; a file that does not exist
    // keeps the picture shown now. Either way the icon is written, squared,
    // to IconPath(), never to the chosen file.
    void LoadIcon(const QString& file);

    QString SharePassword() const;
    void SetSharePassword(const QString& value);
    void SetPreviewShellOS(UPlotvaneOptionsTypes::TShellOS value) { FPreviewShellOS = value; }
    // A publication rather than a package on disk: shows the password, and
    // the QR code for phones and tablets.
    void SetIsOnline(bool value);
    void SetProjectPlatform(UPlotvaneOptionsTypes::TVellPlatform value);

    QString IconPath() const { return FIconPath; }
    QImage IconPicture() const { return FIconPicture; }

    QCheckBox* Chk_ShowControlPanel = nullptr;
    QCheckBox* Chk_IsShowTools = nullptr;
    QCheckBox* Chk_ShowiOSGuide = nullptr;
    QCheckBox* Chk_ShowQRCode = nullptr;
    QCheckBox* Chk_ShowInvitationInfo = nullptr;
    QCheckBox* Chk_IsShowAllPageNode = nullptr;
    QComboBox* Cmb_Shell = nullptr;
    QPushButton* ColorBtn_BackgroundColor = nullptr;
    QToolButton* FIconControl = nullptr;
    QCheckBox* Chk_AlwayDisplayLink = nullptr;
    QCheckBox* Chk_DisplayLinkWhenMouseOver = nullptr;
    QCheckBox* Chk_DisplayRemarkWhenMouseOver = nullptr;
    QCheckBox* Chk_DisplayMarkupCom = nullptr;
    QLabel* Lbl_Pwd = nullptr;
    QLineEdit* Edt_Pwd = nullptr;

    QWidget* Lay_iOSGuide = nullptr;
    QWidget* Lay_QRCode = nullptr;
    QWidget* Layout6 = nullptr;
    QWidget* Lay_Shell = nullptr;
    QWidget* Lay_Background = nullptr;
    QWidget* Lay_PreviewDefaultSettings = nullptr;
    QWidget* Lay_Pwd = nullptr;

private:
    void BuildControls();
    void LoadLanguageTexts();
    void LoadFromOptions();
    void FillShellList();
    void UpdateRows();
    void ShowIcon();

    UPlotvaneOptionsTypes::TVellPlatform FProjectPlatform = UPlotvaneOptionsTypes::TVellPlatform::MtMobile;
    bool FIsOnline = false;
    THtmlOptions FOptions;
    QString FIconPath;
    QImage FIconPicture;
    UPlotvaneOptionsTypes::TShellOS FPreviewShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    QLabel* FLblShell = nullptr;
    QLabel* FLblBackground = nullptr;
    QLabel* FLblIcon = nullptr;
    QLabel* FLblPreviewDefaults = nullptr;
};
