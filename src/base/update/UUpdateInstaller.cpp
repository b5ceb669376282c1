/*
 * Checks a package once more against its recorded signature, makes it executable and launches it
 * as a separate process. Each failed step returns false before anything is launched, and a package
 * that fails the check is deleted with its record. A starter held in a function-local static, when
 * set, receives the launch instead of QProcess.
 */
#include "base/update/UUpdateInstaller.h"

#include "base/update/UUpdatePackage.h"
#include "base/update/UUpdateSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace {

TUpdateInstaller::TStarter& TestStarter()
{
    static TUpdateInstaller::TStarter starter;
    return starter;
}

} // namespace

bool TUpdateInstaller::Start(const QString& packagePath)
{
    // Checked again here: the file may have changed since it was offered.
    if (TUpdatePackage::VerifyRecorded(packagePath) != TUpdateSignature::TVerdict::Valid) {
        TUpdatePackage::Remove(packagePath);
        return false;
    }
    QFile package(packagePath);
    if (!package.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QStringList arguments{QStringLiteral("--after"), QString::number(QCoreApplication::applicationPid())};
    if (TestStarter())
        return TestStarter()(packagePath, arguments);
    // Detached, so that the installer outlives the very process it waits for.
    return QProcess::startDetached(packagePath, arguments, QFileInfo(packagePath).absolutePath());
}

void TUpdateInstaller::UseStarterForTesting(TStarter starter)
{
    TestStarter() = std::move(starter);
}
