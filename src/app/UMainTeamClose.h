#pragma once
// Closing a team project offers to bring the team up to date first: a
// project never uploaded is offered its first upload (the project stays
// open while it runs), a project changed since its last synchronisation is
// offered a synchronisation that the close waits for. The close goes on
// only once that synchronisation succeeded: one that fails or is cancelled
// leaves the project open with the user's work in it. Every close that asks
// passes here: the close command, the window's close, and opening or
// creating another project.
#include <QString>

#include <functional>
#include <memory>

class IMainDocumentHost;
class IMainProjectHost;
class TProjectManager;
class TTeamProjectSync;

class TMainTeamClose {
public:
    using TSyncOf = std::function<TTeamProjectSync*()>;

    // syncOf: the synchronisation of the open team project, null without one.
    TMainTeamClose(IMainProjectHost& project, IMainDocumentHost& document, TSyncOf syncOf);
    ~TMainTeamClose();
    TMainTeamClose(const TMainTeamClose&) = delete;
    TMainTeamClose& operator=(const TMainTeamClose&) = delete;

    // The save question let the close go on with the project saved (or
    // nothing to save); false keeps the project open.
    bool MayClose();
    // The project went while the close waited for it: the wait ends, and
    // the close with it.
    void ProjectGone();

private:
    struct TWait;
    // The question, while the options still ask it; the box's state is
    // kept whatever the answer.
    bool AskUser(const QString& text) const;
    bool SyncAndWait(TProjectManager& manager, TTeamProjectSync& sync);

    IMainProjectHost& FProject;
    IMainDocumentHost& FDocument;
    TSyncOf FSyncOf;
    std::shared_ptr<TWait> FWait;
};
