#pragma once
// The program's file dialogs: the platform's open and save dialogs over the
// active window.
#include "base/utils/UFileDialogService.h"

class TDialogFileService : public IFileDialogService {
public:
    QString GetOpenFileName(const QString& filter) override;
    QStringList GetOpenFileNames(const QString& filter) override;
    QString GetSaveFileName(const QString& proposedName, const QString& filter) override;
};
