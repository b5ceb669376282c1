/*
 * Lays out a small dialog in which a link label, three buttons and a check box each lead to a
 * short handler. Web pages are opened through the replaceable OpenURL. Whether the publish button
 * and its text show depends on the procedure last given to SetPublishProc, and the check box
 * writes straight to the application options.
 */
#include "ui/sharing/FormDownloadApp.h"

#include "base/web/UURLHelper.h"
#include "base/utils/UDialogTypes.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/sharing/USharingTexts.h"
#include "platform/rtl/TUrlOpener.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SharingText;

namespace {

// Word wrap lets a long text take several lines in the dialog's width.
QLabel* WrappedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TForm_DownloadApp::TForm_DownloadApp(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Form_DownloadApp"));
    OpenURL = [](const QString& url) { Rtl::UrlOpener().OpenUrl(url); };
    auto* column = new QVBoxLayout(ClientArea());
    Lbl_Tips = WrappedLabel(ClientArea(), "Lbl_Tips", Text(M::msgMobilePreviewDownloadAppTips));
    Lbl_Download = WrappedLabel(ClientArea(), "Lbl_Download", Text(M::msgMobilePreviewDownloadApp));
    Lbl_Download->setStyleSheet(QStringLiteral("color: #EB6840; text-decoration: underline;"));
    Lbl_Download->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release instead.
    Lbl_Download->installEventFilter(this);
    Lbl_NoDownloadTips = WrappedLabel(ClientArea(), "Lbl_NoDownloadTips", Text(M::msgMobilePreviewNoDownloadAppTips));
    Btn_Publish = new QPushButton(Text(M::msgCloudPublishimmediately), ClientArea());
    Btn_Publish->setObjectName(QStringLiteral("Btn_Publish"));
    Chk_NoShow = new QCheckBox(Text(M::msgDontPromptAgain), ClientArea());
    Chk_NoShow->setObjectName(QStringLiteral("Chk_NoShow"));
    Btn_Helper = new QPushButton(Text(Help), ClientArea());
    Btn_Helper->setObjectName(QStringLiteral("Btn_Helper"));
    Btn_Close = new QPushButton(Text(OK), ClientArea());
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setDefault(true);

    column->addWidget(Lbl_Tips);
    column->addWidget(Lbl_Download);
    column->addSpacing(12);
    column->addWidget(Lbl_NoDownloadTips);
    column->addWidget(Btn_Publish, 0, Qt::AlignLeft);
    column->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Chk_NoShow);
    bottom->addStretch();
    bottom->addWidget(Btn_Helper);
    bottom->addWidget(Btn_Close);
    column->addLayout(bottom);

    // The dialog's own buttons are these; no standard row.
    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(460, 220);
    SetTitle(Text(Prompt));
    // The box is the inverse of the option: a true option leaves it unticked. It is set before
    // toggled is connected, so loading the value does not write it back.
    Chk_NoShow->setChecked(!AppOption()->IsShowDownloadAppForm);
    connect(Btn_Publish, &QPushButton::clicked, this, [this] { Btn_PublishClick(); });
    connect(Btn_Helper, &QPushButton::clicked, this, [this] { Btn_HelperClick(); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Chk_NoShow, &QCheckBox::toggled, this, [this] { Chk_NoShowChange(); });
    // Starts with the publishing part hidden until a caller supplies a procedure.
    SetPublishProc({});
}

void TForm_DownloadApp::SetPublishProc(std::function<void()> proc)
{
    FPublishProc = std::move(proc);
    // Tests the member, since proc has been moved from and its content can no longer be relied on.
    // An empty procedure hides both the button and the text that introduces it.
    Btn_Publish->setVisible(bool(FPublishProc));
    Lbl_NoDownloadTips->setVisible(bool(FPublishProc));
}

void TForm_DownloadApp::Btn_PublishClick()
{
    // The preview is not wanted once the user publishes instead.
    done(mrAbort);
    // Runs after done, so the dialog already has its result when publishing starts.
    if (FPublishProc)
        FPublishProc();
}

void TForm_DownloadApp::Btn_HelperClick()
{
    // An empty std::function throws when called, so OpenURL is tested first; with an empty address
    // the click does nothing.
    if (OpenURL && !TURLHelper::DownloadAppHelpURL.isEmpty())
        OpenURL(TURLHelper::DownloadAppHelpURL);
}

void TForm_DownloadApp::Lbl_DownloadClick()
{
    if (OpenURL && !TURLHelper::DownloadMobileURL.isEmpty())
        OpenURL(TURLHelper::DownloadMobileURL);
}

// Takes effect at once, whichever way the dialog then closes.
void TForm_DownloadApp::Chk_NoShowChange()
{
    AppOption()->IsShowDownloadAppForm = !Chk_NoShow->isChecked();
}

bool TForm_DownloadApp::eventFilter(QObject* watched, QEvent* event)
{
    // The release is still passed on to the base class below, so the label and the dialog handle
    // it as usual.
    if (watched == Lbl_Download && event->type() == QEvent::MouseButtonRelease)
        Lbl_DownloadClick();
    return TFrm_Dialog::eventFilter(watched, event);
}
