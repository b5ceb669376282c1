/*
 * Runs the update dialog as two stacked pages, one with the notes and choices, one with the
 * progress of a download. StartDownload switches to the second page and hands the checker two
 * handlers; these move the bar and then either store the package path and end with mrOk, or
 * explain the failure and go back to the first page. The buttons that end the dialog, and a
 * finished download, go through done, which asks first if the checker is still downloading. The
 * announcement, the download state and the last failure are read from the shared checker and not
 * copied here.
 */
#include "ui/helpviews/FormUpdate.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateChecker.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(120);
    return button;
}

// Texts from the service are shown as they are, never as markup.
QLabel* PlainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The checker is held by reference and must outlive the dialog, because even the destructor calls
// it.
TFrm_Update::TFrm_Update(TUpdateChecker& checker, QString folder, QWidget* parent)
    : TFrm_Dialog(parent), FChecker(checker), FFolder(std::move(folder))
{
    setObjectName(QStringLiteral("Frm_Update"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(24, 12, 24, 12);
    FPages = new QStackedWidget(ClientArea());
    // The order matters: StartDownload and DownloadFailed select the pages by index, 0 for the
    // choices and 1 for the progress.
    FPages->addWidget(CreateInformationPage());
    FPages->addWidget(CreateDownloadPage());
    column->addWidget(FPages);
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(760, 500);
}

TFrm_Update::~TFrm_Update()
{
    // Covers a dialog destroyed without passing through done, while the handlers given to the
    // checker still point to it.
    FChecker.CancelDownload();
}

QWidget* TFrm_Update::CreateInformationPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    Headline = PlainLabel(page, "Lab_Headline");
    Headline->setStyleSheet(QStringLiteral("font-size: 16px; color: #333333;"));
    column->addWidget(Headline);
    Notes = new QPlainTextEdit(page);
    Notes->setObjectName(QStringLiteral("Memo_Notes"));
    Notes->setReadOnly(true);
    Notes->setPlainText(NotesText(FChecker));
    column->addWidget(Notes, 1);
    CheckAtStart = new QCheckBox(page);
    CheckAtStart->setObjectName(QStringLiteral("Chk_CheckAtStart"));
    // Set before the signal is connected, so that showing the stored value doesn't write it back.
    // Later toggles go into the option at once and hold however the dialog ends.
    CheckAtStart->setChecked(AppOption()->Update()->IsCheckUpdate);
    connect(CheckAtStart, &QCheckBox::toggled, this, [](bool on) { AppOption()->Update()->IsCheckUpdate = on; });
    column->addWidget(CheckAtStart);
    auto* row = new QHBoxLayout;
    SkipButton = Button(page, "Btn_Skip");
    connect(SkipButton, &QPushButton::clicked, this, [this] { Skip(); });
    row->addWidget(SkipButton);
    row->addStretch(1);
    DownloadOnlineButton = Button(page, "Btn_DownloadOnline");
    connect(DownloadOnlineButton, &QPushButton::clicked, this, [this] { OpenReleasePage(); });
    // Only a web page is offered.
    DownloadOnlineButton->setVisible(TUpdateEntity::IsWebAddress(FChecker.Entity().DownloadWebURL));
    row->addWidget(DownloadOnlineButton);
    UpdateNowButton = Button(page, "Btn_UpdateNow");
    UpdateNowButton->setDefault(true);
    connect(UpdateNowButton, &QPushButton::clicked, this, [this] { StartDownload(); });
    row->addWidget(UpdateNowButton);
    column->addLayout(row);
    return page;
}

QWidget* TFrm_Update::CreateDownloadPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 40, 0, 0);
    Status = PlainLabel(page, "Lab_Status");
    column->addWidget(Status);
    Progress = new QProgressBar(page);
    Progress->setObjectName(QStringLiteral("ProgressBar"));
    Progress->setRange(0, 100);
    column->addWidget(Progress);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    CancelButton = Button(page, "Btn_Cancel");
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    row->addWidget(CancelButton);
    column->addLayout(row);
    return page;
}

void TFrm_Update::LoadLanguageTexts()
{
    SetTitle(Text(TVellMessageID::msgUpdateCaption));
    CheckAtStart->setText(Text(TVellMessageID::msgUpdateCheckAtStart));
    SkipButton->setText(Text(TVellMessageID::msgUpdateSkip));
    UpdateNowButton->setText(Text(TVellMessageID::msgUpdateNow));
    DownloadOnlineButton->setText(Text(TVellMessageID::msgUpdateDownloadOnline));
    CancelButton->setText(Text(TVellMessageID::msgCancel));
    Headline->setText(FChecker.Entity().Message);
}

// Static because the minor update bar fills its own notes with it. The entries follow the order of
// the version list, and an empty list gives an empty text.
QString TFrm_Update::NotesText(const TUpdateChecker& checker)
{
    QString text;
    for (const TVersionEntity& each : checker.Entity().VersionList) {
        // Both values go into one arg call, so a percent sequence inside the version text is not
        // taken for a placeholder.
        text += QStringLiteral("Plotvane %1 %2\n").arg(each.Version, MessageText(TVellMessageID::msgUpdateCaption));
        text += MessageText(TVellMessageID::msgUpdateDate) + QStringLiteral(": ") +
                each.UpdateTime.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("\n\n");
        text += each.UpdateRecord + QStringLiteral("\n\n\n");
    }
    return text;
}

QString TFrm_Update::VersionName() const
{
    return QStringLiteral("Plotvane ") + FChecker.Entity().Version;
}

void TFrm_Update::Skip()
{
    // Stores the announced version as the one not to alert about. The result is mrCancel, so to
    // the caller skipping looks the same as closing.
    AppOption()->Update()->NoneAlertVersion = FChecker.Entity().Version;
    done(mrCancel);
}

void TFrm_Update::OpenReleasePage()
{
    // Tested here as well as where the button is shown, so that the opener gets web addresses
    // only, whichever way led here. The dialog ends even when nothing was opened.
    if (TUpdateEntity::IsWebAddress(FChecker.Entity().DownloadWebURL))
        Rtl::UrlOpener().OpenUrl(FChecker.Entity().DownloadWebURL);
    done(mrCancel);
}

void TFrm_Update::StartDownload()
{
    // Page, title and texts are set before Download is called, so that a report made during that
    // call is not overwritten afterwards.
    FPages->setCurrentIndex(1);
    SetTitle(Text(TVellMessageID::msgUpdateDownloading));
    Status->setText(Text(TVellMessageID::msgUpdateReadyToDownload) + QLatin1Char(' ') + VersionName() +
                    QStringLiteral("..."));
    Progress->setValue(0);
    // The checker stops reporting when the dialog cancels it (closing, or
    // the destructor), so the handlers never see a dialog that is gone.
    FChecker.Download(
            FFolder, [this](int percent) { DownloadProgress(percent); },
            [this](bool ok, const QString& pathOrDetail) { DownloadDone(ok, pathOrDetail); });
}

void TFrm_Update::DownloadProgress(int percent)
{
    Progress->setValue(percent);
    // For 42 the tail reads "42%": arg replaces %1, and the last percent sign stays as plain text.
    Status->setText(Text(TVellMessageID::msgUpdateDownloading) + QLatin1Char(' ') + VersionName() +
                    QStringLiteral(",  %1%").arg(percent));
}

void TFrm_Update::DownloadDone(bool ok, const QString& pathOrDetail)
{
    // The second argument is a path only on success. On failure its text is not used, and the
    // checker's LastFailure picks the message.
    if (!ok) {
        DownloadFailed();
        return;
    }
    // Set before done, so that a caller who gets mrOk can read SavePath at once. It stays empty
    // after a failed download.
    FSavePath = pathOrDetail;
    Progress->setValue(100);
    // This passes through the check in done, so the checker must no longer report a running
    // download; otherwise the user would be asked about cancelling.
    done(mrOk);
}

// A package that is not the announced one, or not signed as a release, is
// already deleted: the user is told so. A download that broke off offers the
// release page, where the user can fetch the program by hand. Otherwise the
// dialog goes back to its choices, so that the user may try again.
void TFrm_Update::DownloadFailed()
{
    const bool hasPage = TUpdateEntity::IsWebAddress(FChecker.Entity().DownloadWebURL);
    switch (FChecker.LastFailure()) {
    case TUpdateChecker::TFailure::Mismatch:
        TAlert::Ok(Text(TVellMessageID::msgUpdatePackageMismatch));
        break;
    case TUpdateChecker::TFailure::Unsigned:
    case TUpdateChecker::TFailure::Forged:
        TAlert::Ok(Text(TVellMessageID::msgUpdatePackageUnsigned));
        break;
    // None is treated like a broken transfer, so a failure without a recorded kind still gets a
    // message.
    case TUpdateChecker::TFailure::None:
    case TUpdateChecker::TFailure::Transfer:
        if (!hasPage) {
            TAlert::Ok(Text(TVellMessageID::msgUpdateDownloadFailed));
            break;
        }
        if (TAlert::OkCanel(Text(TVellMessageID::msgUpdateDownloadFailed)) == mrOk) {
            OpenReleasePage();
            // OpenReleasePage has already asked the dialog to end, so the first page is not
            // brought back.
            return;
        }
        break;
    }
    FPages->setCurrentIndex(0);
    SetTitle(Text(TVellMessageID::msgUpdateCaption));
}

void TFrm_Update::done(int result)
{
    // An answer other than yes leaves both the dialog and the download as they are. After a yes
    // the result becomes mrCancel whatever was asked for, because mrOk stands for a package at
    // SavePath.
    if (FChecker.IsDownloading()) {
        if (TAlert::YesNo(Text(TVellMessageID::msgUpdateCancelDownloadQuery)) != mrYes)
            return;
        FChecker.CancelDownload();
        result = mrCancel;
    }
    TFrm_Dialog::done(result);
}
