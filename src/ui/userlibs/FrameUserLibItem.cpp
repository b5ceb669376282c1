#include "ui/userlibs/FrameUserLibItem.h"

#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/userlibs/FormUserLibShareDlg.h"
#include "ui/userlibs/UUserLibCommands.h"
#include "ui/userlibs/UUserLibDialogRunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TFrame_UserLibItem::TFrame_UserLibItem(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent)
    : QWidget(parent), FManager(manager), FLib(lib)
{
    setObjectName(QStringLiteral("Frame_UserLibItem"));
    setAttribute(Qt::WA_StyledBackground);
    // By a property: the manager renames its rows by their places.
    setProperty("userLibRow", true);
    setStyleSheet(QStringLiteral("QWidget[userLibRow=\"true\"] { background: #F0F0F0; }"));
    setFixedHeight(120);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    Img_Thumb = new QLabel(this);
    Img_Thumb->setFixedSize(100, 100);
    row->addWidget(Img_Thumb);
    auto* main = new QVBoxLayout;
    row->addLayout(main, 1);
    auto* top = new QHBoxLayout;
    Lab_Name = new QLabel(this);
    Lab_Name->setObjectName(QStringLiteral("Lab_Name"));
    QFont font = Lab_Name->font();
    font.setPixelSize(16);
    Lab_Name->setFont(font);
    Lab_Name->setMinimumWidth(60);
    top->addWidget(Lab_Name, 1);
    Btn_MoveUp = Button("Btn_MoveUp", MessageText(TVellMessageID::msgProjectMoveUp));
    Btn_MoveDown = Button("Btn_MoveDown", MessageText(TVellMessageID::msgProjectMoveDown));
    // Arrows, with the words as hints: the row keeps its width for the name.
    Btn_MoveUp->setArrowType(Qt::UpArrow);
    Btn_MoveDown->setArrowType(Qt::DownArrow);
    Btn_Edit = Button("Btn_Edit", MessageText(TVellMessageID::msgEdit));
    Btn_Export = Button("Btn_Export", MessageText(TVellMessageID::msgExport));
    Btn_Delete = Button("Btn_Delete", MessageText(TVellMessageID::msgDelete));
    Btn_Share = Button("Btn_Share", MessageText(TVellMessageID::msgUserLibShareTo));
    main->addLayout(top);
    Lab_Description = new QLabel(this);
    Lab_Description->setObjectName(QStringLiteral("Lab_Description"));
    Lab_Description->setStyleSheet(QStringLiteral("color: #666666;"));
    main->addWidget(Lab_Description);
    Chk_LibShow = new QCheckBox(MessageText(TVellMessageID::msgUserLibDisplayInMyLibraries), this);
    Chk_LibShow->setObjectName(QStringLiteral("Chk_LibShow"));
    main->addWidget(Chk_LibShow);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QToolButton* button : {Btn_Share, Btn_MoveUp, Btn_MoveDown, Btn_Edit, Btn_Export, Btn_Delete})
        bottom->addWidget(button);
    main->addLayout(bottom);
    const bool owned = FManager.CheckPermission(FLib);
    for (QToolButton* button : {Btn_MoveUp, Btn_MoveDown, Btn_Edit, Btn_Export, Btn_Delete})
        button->setVisible(owned);
    Btn_Share->setVisible(owned && FLib.Info.IsShared && !FLib.Info.LibID.isEmpty());
    Connect();
    UpdateInfo();
}

QToolButton* TFrame_UserLibItem::Button(const char* name, const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    return button;
}

void TFrame_UserLibItem::Connect()
{
    connect(Btn_Edit, &QToolButton::clicked, this, [this] {
        if (TUserLibCommands::EditLibrary(FManager, FLib, window()))
            UpdateInfo();
    });
    connect(Btn_Export, &QToolButton::clicked, this, [this] { TUserLibCommands::ExportLibrary(FManager, FLib); });
    connect(Btn_Delete, &QToolButton::clicked, this, [this] {
        if (TUserLibCommands::DeleteLibrary(FManager, FLib) && OnDeleteProc)
            OnDeleteProc(this);
    });
    connect(Btn_Share, &QToolButton::clicked, this, [this] { Btn_ShareClick(); });
    connect(Btn_MoveUp, &QToolButton::clicked, this, [this] {
        if (OnMoveProc)
            OnMoveProc(this, -1);
    });
    connect(Btn_MoveDown, &QToolButton::clicked, this, [this] {
        if (OnMoveProc)
            OnMoveProc(this, 1);
    });
    connect(Chk_LibShow, &QCheckBox::toggled, this, [this](bool shown) {
        if (shown == FLib.Info.IsShow)
            return;
        if (FManager.Group().ShowLib(FLib.Info.ID, shown))
            FManager.IsNeedBuildLibrary = true;
        UpdateInfo();
    });
}

void TFrame_UserLibItem::Btn_ShareClick()
{
    if (FIsShowShareDlg)
        return;
    FIsShowShareDlg = true;
    TFrm_UserLibShareDlg dialog(FManager, FLib.Info.ID, window());
    TUserLibDialogRunner::Run(dialog);
    FIsShowShareDlg = false;
    UpdateInfo();
}

void TFrame_UserLibItem::UpdateInfo()
{
    Lab_Name->setText(FLib.Info.Name);
    Lab_Description->setText(FLib.Info.Description);
    const QPixmap thumb(FLib.GetThumbFile());
    if (!thumb.isNull())
        Img_Thumb->setPixmap(thumb.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QSignalBlocker quiet(Chk_LibShow);
    Chk_LibShow->setChecked(FLib.Info.IsShow);
}
