#pragma once
// The one way the program starts another program: detached, so that it
// lives on when this one ends. Tests install a recording starter so that
// nothing is ever started.
#include <QString>
#include <QStringList>

namespace Rtl {

class TProcessStarter {
public:
    virtual ~TProcessStarter() = default;
    // Starts the program with the arguments in its own folder; false when
    // it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// The current starter: the system's, unless a test installed another.
TProcessStarter& ProcessStarter();
// Installs a starter the caller keeps alive; nullptr restores the system's.
void SetProcessStarter(TProcessStarter* starter);

} // namespace Rtl
