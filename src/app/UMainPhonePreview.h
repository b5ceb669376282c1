#pragma once
// The phone preview from the main window. For phone and tablet projects the
// run command, and its QR-code button beside the run button, shows a card
// with the address a phone on the same network opens to fetch the project.
// The preview ends when run mode starts or the project closes; a change of
// the project's modified state makes the card offer a refresh.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "ui/sharing/UMobilePreviewModule.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QWidget;
class IMainDocumentHost;
class IMainCanvasHost;
class IMainCommandHost;

class TMainPhonePreview : public QObject {
public:
    TMainPhonePreview(QWidget& window, IMainDocumentHost& document, IMainCanvasHost& canvas, IMainCommandHost& commands);
    ~TMainPhonePreview() override;

    static bool IsPhonePlatform(UPlotvaneOptionsTypes::TVellPlatform platform);

    // The run command of phone and tablet projects.
    void Start();
    void Stop();
    void ProjectModifiedChanged();
    // The project was read again (a synchronisation or a revision changed
    // its file): a running preview offers the new state.
    void ProjectReloaded();
    // Makes the QR-code button beside the window's run button.
    void AttachButton(QWidget* runButton);
    // Shown for phone and tablet projects; usable while the command is.
    void UpdateButton();

    QToolButton* Button() const { return Btn_QRCode; }

    // Tests point its addresses, folders and dialogs at their own.
    TMobilePreviewModule& Module() { return FModule; }

private:
    // What the phone-app note's "Publish now" runs; empty when publishing is
    // not offered for the open project.
    std::function<void()> PublishCommand(bool teamProject);

    QWidget& FWindow;
    IMainDocumentHost& FDocument;
    IMainCanvasHost& FCanvas;
    IMainCommandHost& FCommands;
    TMobilePreviewModule FModule;
    QPointer<QToolButton> Btn_QRCode;
};
