// A program whose main window cannot be built does not just fail to appear:
// the user reads why in a box, the maker gets an error report naming the
// start, and the program ends. A failure meant for the user shows its own
// words; any other says that the start failed. The program's own entry runs
// in a process of its own, against a local stand-in for the report address.
#include "../platform/net/TLocalHttpServer.h"
#include "ChildSandbox.h"
#include "TestPaths.h"

#include "app/UProgramBody.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <mutex>

namespace {

constexpr int EndBoundMs = 60000;

struct TStartFailureCase {
    const char* Mode;
    QString Box;
    QString Reported;
};

class ProgramStartFailureTest : public testing::TestWithParam<TStartFailureCase> {};

TEST_P(ProgramStartFailureTest, TheUserIsToldTheStartIsReportedAndTheProgramEnds)
{
    const TStartFailureCase& c = GetParam();
    std::mutex reportsMutex;
    QStringList reportedModules, reportedSources;
    TestSupport::TLocalHttpServer service;
    service.Server().Post(R"(.*/feedback/error)", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(reportsMutex);
        reportedModules << QString::fromStdString(request.get_file_value("module").content);
        reportedSources << QString::fromStdString(request.get_file_value("dataSource").content);
        response.set_content(R"({"code":0,"message":"ok"})", "application/json");
    });
    service.Start();
    QTemporaryDir sandbox;
    ASSERT_TRUE(sandbox.isValid());
    QProcessEnvironment env = SandboxEnvironment(sandbox.path());
    env.insert(QStringLiteral("PLOTVANE_SERVICE_URL"), service.Url(QString()));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(PLV_QUIT_CHILD), {QString::fromLatin1(c.Mode)});
    QByteArray said;
    QElapsedTimer running;
    running.start();
    while (child.state() != QProcess::NotRunning && running.elapsed() < EndBoundMs)
        if (child.waitForReadyRead(500) || child.state() == QProcess::NotRunning)
            said += child.readAllStandardOutput();
    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(1000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    said += child.readAllStandardOutput();
    ASSERT_TRUE(ended) << "the program did not end; said: " << said.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), TProgramBody::ExitStartFailed);
    EXPECT_EQ(QString::fromUtf8(said).trimmed().toStdString(), ("box: " + c.Box).toStdString())
            << "one box, and no main window ever showed";
    std::lock_guard<std::mutex> lock(reportsMutex);
    EXPECT_EQ(reportedModules.join('|').toStdString(), "TFrm_Main.AppInit") << "the report left before the end";
    EXPECT_EQ(reportedSources.join('|').toStdString(), c.Reported.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
        Failures, ProgramStartFailureTest,
        testing::Values(
                TStartFailureCase{"--without-catalogue", "Cannot load component model file(coms.model).",
                                  "Cannot load component model file(coms.model)."},
                TStartFailureCase{"--without-component-data", "Plotvane initialization failed.",
                                  "Picture resource components/wireframe/commons/separator not found."}),
        [](const testing::TestParamInfo<TStartFailureCase>& info) {
            return info.index == 0 ? std::string("DamagedCatalogue") : std::string("MissingComponentData");
        });

} // namespace
