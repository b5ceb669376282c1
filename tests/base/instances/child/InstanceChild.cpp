// A second instance for the tests of the shared record: lists itself in the
// record folder given, tries to claim the project file given, says on its
// standard output whether it did ("claimed" or "refused"), then serves open
// requests ("open <path>" per request taken) until it is ended.
#include "base/instances/UMultiInstanceManager.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    TMultiInstanceManager manager(QString::fromLocal8Bit(argv[1]));
    manager.IncrementProcessCount();
    manager.OnOpenRequest = [](const QString& path) {
        std::printf("open %s\n", path.toUtf8().constData());
        std::fflush(stdout);
    };
    std::printf("%s\n", manager.ClaimProject(QString::fromLocal8Bit(argv[2])) ? "claimed" : "refused");
    std::fflush(stdout);
    return app.exec();
}
