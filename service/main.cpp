// plotvane-service: the local stand-in for the maker's web services.
#include "AccountStore.h"
#include "ServiceServer.h"
#include "TemplateImport.h"
#include "TemplateStore.h"

#include <QDir>

#include <QStringList>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace {

// Waits for SIGINT or SIGTERM on a thread of its own, so that stopping the
// server never happens inside a signal handler.
std::atomic<bool> GSignalled{false};
std::atomic<bool> GRunEnded{false};

std::thread StartSignalWatcher(PlvService::TServiceServer& server, sigset_t signals)
{
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        GSignalled = true;
        // A stop that comes before the server's loop has started is lost, so
        // it is repeated until the loop has ended.
        while (!GRunEnded) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

// An administrator's step: the account is refused from now on.
int MarkAbnormal(const PlvService::TServiceOptions& options)
{
    try {
        QDir().mkpath(options.DataFolder);
        PlvService::TSqliteDatabase database(options.DataFolder + QStringLiteral("/service.sqlite"));
        PlvService::TAccountStore accounts(database);
        accounts.Open();
        if (!accounts.MarkAbnormal(options.MarkAbnormalEmail)) {
            std::cerr << "no such account" << std::endl;
            return 1;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "plotvane-service: " << failure.what() << std::endl;
        return 1;
    }
}

// An administrator's step on the template catalogue: approve an upload or
// import a folder of templates.
int ChangeTemplates(const PlvService::TServiceOptions& options)
{
    try {
        QDir().mkpath(options.DataFolder);
        PlvService::TSqliteDatabase database(options.DataFolder + QStringLiteral("/service.sqlite"));
        PlvService::TTemplateStore store(database, options.DataFolder + QStringLiteral("/templates"));
        store.Open();
        if (options.ListPendingTemplates) {
            for (const PlvService::TTemplateRecord& record : store.Pending())
                std::cout << record.ID.toStdString() << '\t' << record.Kind.toStdString() << '\t'
                          << record.Name.toStdString() << std::endl;
            return 0;
        }
        if (!options.ApproveTemplateID.isEmpty()) {
            if (!store.Approve(options.ApproveTemplateID)) {
                std::cerr << "no such template" << std::endl;
                return 1;
            }
            return 0;
        }
        const QString error = PlvService::ImportTemplates(store, options.ImportTemplatesFolder);
        if (!error.isEmpty()) {
            std::cerr << "plotvane-service: " << error.toStdString() << std::endl;
            return 1;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "plotvane-service: " << failure.what() << std::endl;
        return 1;
    }
}

// Every connection, queued or served, holds a descriptor: the usual soft
// limit of 1024 let a crowd of idle connections leave signed-in users'
// requests failing with "Too many open files". The hard limit is the most
// the system allows this process.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        std::cerr << "plotvane-service: cannot raise the limit of open files" << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto options = PlvService::TServiceOptions::Parse(arguments, error);
    if (!options) {
        std::cerr << error.toStdString() << '\n' << PlvService::TServiceOptions::Usage().toStdString() << std::endl;
        return 2;
    }

    if (!options->MarkAbnormalEmail.isEmpty())
        return MarkAbnormal(*options);
    if (options->ListPendingTemplates || !options->ApproveTemplateID.isEmpty() || !options->ImportTemplatesFolder.isEmpty())
        return ChangeTemplates(*options);

    RaiseDescriptorLimit();
    // Blocked before any thread starts, so only the watcher receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        PlvService::TServiceServer server(*options);
        if (server.Bind() < 0) {
            std::cerr << "cannot listen on 127.0.0.1:" << options->Port << std::endl;
            return 1;
        }
        std::cout << server.Address().toStdString() << std::endl;
        std::thread watcher = StartSignalWatcher(server, signals);
        const bool ran = server.Run();
        GRunEnded = true;
        if (!ran)
            server.Stop();
        // Wake the watcher when the server ended by itself.
        if (!GSignalled)
            pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
        return ran ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "plotvane-service: " << failure.what() << std::endl;
        return 1;
    }
}
