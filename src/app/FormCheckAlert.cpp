/*
 * Builds a yes/no prompt saying that backups have outgrown the configured size, with a link to a
 * help page. The answer leaves only as the dialog result, mrYes or mrNo; nothing is cleaned here.
 * The checkbox works apart from that answer and writes straight to the project options.
 */
#include "app/FormCheckAlert.h"

#include "base/web/UURLHelper.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCheckAlert::TFrmCheckAlert(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFrmCheckAlert"));
    TProjectData& project = *AppOption()->Project();
    auto* column = new QVBoxLayout(ClientArea());
    Lab_Text = new QLabel(MessageFormat(TVellMessageID::msgBackupMoreThanSettingSizeAlert,
                                        {QString::number(project.CleanBackupDirSize)}),
                          ClientArea());
    Lab_Text->setWordWrap(true);
    // The stretch of 1 gives spare height to the message, which keeps the link and the button row
    // at the bottom.
    column->addWidget(Lab_Text, 1);
    Lab_MoreClean = new TClickLabel(MessageText(TVellMessageID::msgBackupWhatIsCleanBackup), ClientArea());
    Lab_MoreClean->setStyleSheet(QStringLiteral("color: #41C7D6;"));
    Lab_MoreClean->setCursor(Qt::PointingHandCursor);
    Lab_MoreClean->OnClick = [] { Rtl::UrlOpener().OpenUrl(TURLHelper::CheckAlertHelpURL); };
    column->addWidget(Lab_MoreClean);
    auto* row = new QHBoxLayout;
    Chk_NoAlert = new QCheckBox(MessageText(TVellMessageID::msgBackupNoLongerPromptCleaing), ClientArea());
    // The option means "alert" and the box means "stop alerting", so true shows as unticked.
    // Setting it before toggled is connected keeps construction from saving the options.
    Chk_NoAlert->setChecked(!project.IsCleanBackupMoreThanSettingSize);
    Btn_Yes = new QPushButton(MessageText(TVellMessageID::msgYes), ClientArea());
    Btn_No = new QPushButton(MessageText(TVellMessageID::msgNo), ClientArea());
    row->addWidget(Chk_NoAlert);
    row->addStretch(1);
    row->addWidget(Btn_Yes);
    row->addWidget(Btn_No);
    column->addLayout(row);
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    // Subtracting the margins makes client area plus margins come to 500 by 250.
    SetClientSize(500 - BackMarginLeft - BackMarginRight, 250 - BackMarginTop - BackMarginBottom);
    SetTitle(MessageText(TVellMessageID::msgPrompt));
    connect(Btn_Yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Btn_No, &QPushButton::clicked, this, [this] { done(mrNo); });
    // Ticking stores false and saves at once, so the choice survives a No.
    connect(Chk_NoAlert, &QCheckBox::toggled, this, [](bool on) {
        AppOption()->Project()->IsCleanBackupMoreThanSettingSize = !on;
        AppOption()->Save();
    });
}
