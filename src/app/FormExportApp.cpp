#include "app/FormExportApp.h"

#include "base/texts/UMessageFormat.h"
#include "base/utils/UDialogTypes.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

TFrmExportApp::TFrmExportApp(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* column = new QVBoxLayout(ClientArea());
    auto* tip = new QLabel(MessageText(TVellMessageID::msgExportAppTip) + QLatin1Char(' ') +
                                   MessageText(TVellMessageID::msgExportAppRunsOnLinux),
                           ClientArea());
    tip->setWordWrap(true);
    column->addWidget(tip);
    auto* folderRow = new QHBoxLayout;
    Edt_Folder = new QLineEdit(ClientArea());
    Edt_Folder->setObjectName(QStringLiteral("Edt_Folder"));
    Edt_Folder->setText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    Btn_Browse = new QPushButton(MessageText(TVellMessageID::msgBrowse), ClientArea());
    folderRow->addWidget(Edt_Folder, 1);
    folderRow->addWidget(Btn_Browse);
    column->addLayout(folderRow);
    Chk_OpenFolder = new QCheckBox(MessageText(TVellMessageID::msgExportCompleteOpenFolder), ClientArea());
    column->addWidget(Chk_OpenFolder);
    column->addStretch();
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(640, 220);
    SetTitle(MessageText(TVellMessageID::msgExportAppCation));
    ConfirmReplace = [](const QString& text) { return TAlert::YesNo(text) == mrYes; };
    connect(Edt_Folder, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    // The chosen folder, or nothing when the user cancels, replaces the text.
    connect(Btn_Browse, &QPushButton::clicked, this,
            [this] { Edt_Folder->setText(QFileDialog::getExistingDirectory(this)); });
    UpdateOK();
}

void TFrmExportApp::UpdateOK()
{
    ButtonOK()->setEnabled(!Edt_Folder->text().trimmed().isEmpty());
}

TExportAppOptions TFrmExportApp::GetExportAppOptions() const
{
    return {Edt_Folder->text().trimmed(), Chk_OpenFolder->isChecked()};
}

void TFrmExportApp::done(int result)
{
    if (result == mrOk) {
        if (!ButtonOK()->isEnabled())
            return;
        const QString package = QDir(Edt_Folder->text().trimmed()).filePath(PackageName);
        if (QFileInfo::exists(package) &&
            !ConfirmReplace(FormatPlaceholders(MessageText(TVellMessageID::msgExportHtmlFileExistToReplace) +
                                                    QStringLiteral("\r\n\r\n") +
                                                    MessageText(TVellMessageID::msgExportHtmlFileExistToOverwrite),
                                                {PackageName})))
            return;
    }
    TFrm_Dialog::done(result);
}
