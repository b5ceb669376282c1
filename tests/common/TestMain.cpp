// The one main() of every test program: a sandboxed home, an offscreen
// QApplication and the DejaVu fonts, so that folders and text metrics repeat.
#include <gtest/gtest.h>

#include "ui/controls/UReportingApplication.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    sandbox.setAutoRemove(true);
    const QByteArray root = sandbox.path().toLocal8Bit();
    for (const char* sub : {"home", "data", "config", "cache", "runtime"})
        QDir().mkpath(sandbox.path() + "/" + sub);
    qputenv("PLV_TEST_SANDBOX", root);
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QFile::setPermissions(sandbox.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The program's own application object, so that the shell's tests see
    // what becomes of an exception that escapes a slot.
    TReportingApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
