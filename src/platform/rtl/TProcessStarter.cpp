/*
 * Launches programs detached through QProcess, unless an installed starter takes the calls
 * instead.
 */
#include "platform/rtl/TProcessStarter.h"

#include <QFileInfo>
#include <QProcess>

namespace Rtl {

namespace {

class TSystemProcessStarter : public TProcessStarter {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        // A bare program name yields the current folder here, not the one where PATH finds it.
        return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
    }
};

TProcessStarter* GInstalledStarter = nullptr;

} // namespace

TProcessStarter& ProcessStarter()
{
    static TSystemProcessStarter system;
    // Chosen at each call, so a kept reference does not follow a later SetProcessStarter.
    return GInstalledStarter ? *GInstalledStarter : system;
}

void SetProcessStarter(TProcessStarter* starter)
{
    GInstalledStarter = starter;
}

} // namespace Rtl
