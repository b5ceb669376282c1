#include "app/UMainPhonePreview.h"

#include "model/document/UProjectManager.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/UMainDocumentHost.h"
#include "app/UMainCanvasHost.h"
#include "app/UMainCommandHost.h"
#include "app/UMainPreviewProject.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

// Our own picture of a QR code: three finder squares and a few modules.
QIcon QRCodeGlyph()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor ink(0x50, 0x50, 0x50);
    auto finder = [&](int x, int y) {
        painter.fillRect(x, y, 11, 11, ink);
        painter.fillRect(x + 2, y + 2, 7, 7, Qt::white);
        painter.fillRect(x + 4, y + 4, 3, 3, ink);
    };
    finder(3, 3);
    finder(18, 3);
    finder(3, 18);
    for (const QPoint module : {QPoint(18, 18), QPoint(24, 18), QPoint(21, 21), QPoint(18, 25), QPoint(25, 25)})
        painter.fillRect(QRect(module, QSize(3, 3)), ink);
    return QIcon(picture);
}

// Puts the button right after the run button in the run button's row. The
// row's page-status label gives up as much of its least width as the button
// takes, so the row asks no more room of the window than before and the
// page area and the side panels keep their sizes.
void PlaceBesideRunButton(QToolButton* button, QWidget* run)
{
    QWidget* row = run ? run->parentWidget() : nullptr;
    auto* layout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
    if (!layout)
        return;
    layout->insertWidget(layout->indexOf(run) + 1, button);
    if (auto* status = row->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))) {
        QSizePolicy policy = status->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        status->setSizePolicy(policy);
    }
}

} // namespace

bool TMainPhonePreview::IsPhonePlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

TMainPhonePreview::TMainPhonePreview(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas,
                                     IMainCommandHost& commands)
    : FWindow(window), FDocument(document), FCanvas(canvas), FCommands(commands)
{
    if (QAction* run = FCommands.Action(QStringLiteral("Act_Run")))
        connect(run, &QAction::triggered, this, [this] { Start(); });
}

void TMainPhonePreview::AttachButton(QWidget* runButton)
{
    if (Btn_QRCode || !runButton)
        return;
    auto* button = new QToolButton(runButton->parentWidget());
    Btn_QRCode = button;
    button->setObjectName(QStringLiteral("Btn_QRCode"));
    button->setIcon(QRCodeGlyph());
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    PlaceBesideRunButton(button, runButton);
    if (QAction* run = FCommands.Action(QStringLiteral("Act_Run")))
        connect(button, &QToolButton::clicked, run, &QAction::trigger);
    UpdateButton();
}

TMainPhonePreview::~TMainPhonePreview()
{
    FModule.StopMobilePreview();
}

void TMainPhonePreview::Start()
{
    TProjectManager* project = FDocument.ProjectManager();
    TVellPageWorker* worker = FCanvas.PageWorker();
    if (!project || !worker || !IsPhonePlatform(worker->ProjectParams().VellPlatform))
        return;
    FModule.PublishProc = PublishCommand(project->IsTeamProject());
    FModule.StartMobilePreview(&FWindow, std::make_shared<TMainPreviewProject>(*project, FCommands));
}

// The note's "Publish now" runs the window's own publish command, so that a
// team project is synchronised first and a personal one goes through its
// cloud copy, exactly as from the menu. A command the project does not
// offer now leaves the note without the button.
std::function<void()> TMainPhonePreview::PublishCommand(bool teamProject)
{
    FCommands.ActionListUpdate();
    QPointer<QAction> command = FCommands.Action(teamProject ? QStringLiteral("Act_EnterpriseShare")
                                                             : QStringLiteral("Act_CloudProjectShare"));
    if (!command || !command->isEnabled())
        return {};
    // After the note has gone: the publish flow shows dialogs of its own.
    return [this, command] {
        QTimer::singleShot(0, this, [command] {
            if (command && command->isEnabled())
                command->trigger();
        });
    };
}

void TMainPhonePreview::Stop()
{
    FModule.StopMobilePreview();
}

void TMainPhonePreview::ProjectReloaded()
{
    FModule.UpdateMobilePreviewWebServerStatus();
}

void TMainPhonePreview::ProjectModifiedChanged()
{
    FModule.RefreshMobilePreview();
}

void TMainPhonePreview::UpdateButton()
{
    if (!Btn_QRCode)
        return;
    const TVellPageWorker* worker = FCanvas.PageWorker();
    Btn_QRCode->setVisible(worker && IsPhonePlatform(worker->ProjectParams().VellPlatform));
    if (const QAction* run = FCommands.Action(QStringLiteral("Act_Run")))
        Btn_QRCode->setEnabled(run->isEnabled());
}
