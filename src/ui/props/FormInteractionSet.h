#pragma once
// The interaction settings dialog: when a component becomes the target of
// another's interaction, the user picks the source's event that triggers it
// and the command the target runs. The last choice per target kind is
// remembered in the options for the next time.
#include "model/components/core/UVellInteractiveEvents.h"

#include <QDialog>

class QLabel;
class QListWidget;
class TVellComponent;

class TFrm_InteractionSet : public QDialog {
public:
    explicit TFrm_InteractionSet(QWidget* parent = nullptr);

    // Fills the events the source offers with that target and the commands
    // the target offers, each preselected as remembered.
    void SetCom(TVellComponent* source, TVellComponent* target);
    QString SelEventType() const;
    QString SelCommandName() const;
    // The summary under the lists.
    QListWidget* EventList() const { return lst_Event; }
    QListWidget* CommandList() const { return Lst_Command; }
    // Remembers the choice (also run by an accepted close).
    void RememberChoice() const;
    void done(int result) override;

    // The 32 x 32 picture of a command, drawn here.
    static QImage CommandPicture(const QString& cmdName);

private:
    void FillCommands();
    void Preselect();
    void UpdateInfo();

    QListWidget* lst_Event = nullptr;
    QListWidget* Lst_Command = nullptr;
    QLabel* Lab_Info = nullptr;
    TVellComponent* FSourceCom = nullptr;
    TVellComponent* FTargetCom = nullptr;
    TInteractiveEventList FEvents;
};
