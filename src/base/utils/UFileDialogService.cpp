/*
 * Keeps the pointer to the installed file dialog service and falls back to one that logs a warning
 * and returns an empty name, so callers need no null check.
 */
#include "base/utils/UFileDialogService.h"

#include "base/core/Logger.h"

namespace {

class TUnattendedFileDialogService final : public IFileDialogService {
public:
    QString GetOpenFileName(const QString& filter) override { return Unanswered(filter); }
    QString GetSaveFileName(const QString& proposedName, const QString&) override { return Unanswered(proposedName); }

private:
    static QString Unanswered(const QString& what)
    {
        TLogger::GetInstance()->Warn(QStringLiteral("No file dialog service to ask for: ") + what);
        return {};
    }
};

IFileDialogService* GInstalledFileDialogs = nullptr;

} // namespace

IFileDialogService& FileDialogService()
{
    // Built on first use and kept until the program ends, so the returned reference does not
    // dangle.
    static TUnattendedFileDialogService unattended;
    return GInstalledFileDialogs ? *GInstalledFileDialogs : unattended;
}

void SetFileDialogService(IFileDialogService* service)
{
    GInstalledFileDialogs = service;
}
