// The Edit menu's clipboard, format painter and master commands on the
// selection of the page on the canvas.
#include "shell/FormMain.h"

#include "Karvex/Logger.h"
#include "PCommon/Language/UAlert.h"
#include "PCommon/Language/UMessageID.h"
#include "components/UVellRootGroup.h"
#include "editor/UCustomCursor.h"
#include "editor/UVellPageWorker.h"

#include <QAction>

// Must run before ClipboardActions and ApplyClipboardTexts, which use the seven actions made here.
// The actions get no text yet; ApplyClipboardTexts supplies it.
void TFrm_Main::CreateClipboardActions()
{
    // The hand-panning picture lives on this window.
    TCustomCursor::SetHostWindow(this);
    // The inner lambda copies the command because the action is triggered long after make has
    // returned. Each trigger goes through RunCanvasCommand, so the commands can take a worker
    // reference without checking for a canvas or page.
    auto make = [this](const char* name, const QKeySequence& keys, std::function<void(TVellPageWorker&)> command) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [this, command] { RunCanvasCommand(command); });
        return action;
    };
    Act_Cut = make("Act_Cut", QKeySequence::Cut, [](TVellPageWorker& w) { w.CutComToClipboard(); });
    Act_Copy = make("Act_Copy", QKeySequence::Copy, [](TVellPageWorker& w) { w.CopyComToClipboard(); });
    Act_Paste = make("Act_Paste", QKeySequence::Paste,
                     [](TVellPageWorker& w) { w.PasteComFromClipboard(nullptr, true, QPointF()); });
    Act_CopyImage = make("Act_CopyImage", QKeySequence(), [](TVellPageWorker& w) { w.CopyComBitmapToClipoard(false); });
    Act_PasteStyle = make("Act_PasteStyle", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                          [](TVellPageWorker& w) { w.PasteComStyleFromCurrent(); });
    Act_SetMaster = make("Act_SetMaster", QKeySequence(), [](TVellPageWorker& w) {
        // The lock is tested when the action is triggered, not when it is created; on a locked
        // page the command does nothing.
        if (!w.IsEditLocked())
            w.Master(true, QString());
    });
    Act_UnMaster = make("Act_UnMaster", QKeySequence(), [](TVellPageWorker& w) {
        if (!w.IsEditLocked())
            w.UnMaster(true, true, nullptr);
    });
}

QList<QAction*> TFrm_Main::ClipboardActions() const
{
    return {Act_Cut, Act_Copy, Act_Paste, Act_CopyImage, Act_PasteStyle, Act_SetMaster, Act_UnMaster};
}

void TFrm_Main::ApplyClipboardTexts()
{
    Act_Cut->setText(MessageText(TVellMessageID::msgCut));
    Act_Copy->setText(MessageText(TVellMessageID::msgCopy));
    Act_Paste->setText(MessageText(TVellMessageID::msgPaste));
    Act_CopyImage->setText(MessageText(TVellMessageID::msgCopyComToBitmap));
    Act_PasteStyle->setText(MessageText(TVellMessageID::msgPasteStyle));
    Act_SetMaster->setText(MessageText(TVellMessageID::msgProjectSetMasterAction));
    Act_UnMaster->setText(MessageText(TVellMessageID::msgProjectUnmasterAction));
}

// Looks up the worker at each call, so a command acts on the canvas that exists now and not on one
// that was there when the actions were made.
void TFrm_Main::RunCanvasCommand(const std::function<void(TVellPageWorker&)>& command)
{
    TVellPageWorker* worker = PageWorker();
    // Without a canvas or a loaded page the command is dropped silently, with no alert and no
    // caption update.
    if (!worker || !worker->CurrentPage())
        return;
    // Qt does not support exceptions passing through its event loop, so a failure is logged and
    // shown here.
    try {
        command(*worker);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Canvas command failed: %1").arg(QString::fromUtf8(e.what())));
        Alert(QString::fromUtf8(e.what()));
    }
    // Also reached after a caught failure, since the command may have changed the page before it
    // threw.
    UpdateCaption();
}
