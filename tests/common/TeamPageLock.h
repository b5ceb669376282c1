#pragma once
// The page on a canvas made a page of a team project that another member
// takes and gives back, the way the team's lock refresh changes it: the
// document becomes a team project with a signed-in user, and the page's lock
// information names another member (locked) or the user (free). The change
// is told as the project tells a lock change of its open page; a document
// without a project window around it (a canvas of its own) gets a stand-in
// for the project's notifier that tells it the same way. The project, the
// user and the page's lock are put back at the end, with the page free.
#include "base/utils/UGlobalTypes.h"
#include "model/components/core/UVellTypes.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocumentNotify.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TMessageManager.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

class TTeamPageLock {
public:
    static constexpr int UserID = 7;
    static constexpr int OtherMemberID = 4242;

    explicit TTeamPageLock(TVellPage& page, bool locked = true)
        : FPage(page), FDocument(dynamic_cast<TVellAbstractDocument*>(page.Document())),
          FSavedType(CurrentProjectType()), FSavedUser(TVellNodeEnvironment::CurrentUser()),
          FSavedLock(page.LockEidtorInfo())
    {
        EXPECT_NE(FDocument, nullptr) << "the page belongs to no project";
        if (!FDocument)
            return;
        FSavedProjectType = FDocument->ProjectParam().ProjectType;
        if (!FDocument->Notification().Listener()) {
            FStandIn = std::make_unique<TOpenPageNotify>(FPage);
            FDocument->RegisterDocumentNotify(FStandIn.get());
        }
        FDocument->ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
        SetCurrentProjectType(TVellProjectType::ptTeamProject);
        TVellNodeEnvironment::CurrentUser() = {QString::number(UserID), QStringLiteral("Me"),
                                               QStringLiteral("me@example.com")};
        Set(locked);
    }
    ~TTeamPageLock()
    {
        if (!FDocument)
            return;
        Unlock();
        FDocument->ProjectParam().ProjectType = FSavedProjectType;
        SetCurrentProjectType(FSavedType);
        TVellNodeEnvironment::CurrentUser() = FSavedUser;
        // Told to nobody: the project is no team project any more.
        FPage.SetLockEidtorInfo(FSavedLock);
        if (FStandIn)
            FDocument->RegisterDocumentNotify(nullptr);
    }
    TTeamPageLock(const TTeamPageLock&) = delete;
    TTeamPageLock& operator=(const TTeamPageLock&) = delete;

    // Another member holds the page.
    void Lock() { HandTo(OtherMemberID, QStringLiteral("Kim")); }
    // The user holds it again.
    void Unlock() { HandTo(UserID, QStringLiteral("Me")); }
    void Set(bool locked) { locked ? Lock() : Unlock(); }

private:
    // Tells a lock change of the page on the canvas as the project's notifier
    // does for its open page; nothing else of the document is told.
    class TOpenPageNotify : public IDocumentNotify {
    public:
        explicit TOpenPageNotify(TVellPage& page) : FPage(page) {}
        void NotfiyAddNode(TVellAbstractNode*) override {}
        void NotifyRemoveNode(TVellAbstractNode*, bool) override {}
        void NotifyMoveToTrashNode(TVellAbstractNode*, bool) override {}
        void NotifyModifiedChange(TVellAbstractNode*) override {}
        void NotifyTitleChange(TVellAbstractNode*) override {}
        void NotifyTrashChange() override {}
        void NotifyNodeLockChange(TVellAbstractNode* node) override
        {
            if (node == &FPage && CurrentProjectType() == TVellProjectType::ptTeamProject)
                Rtl::TMessageManager::DefaultManager().SendMessage(nullptr, TVellPageLockedMessage(FPage.IsLockedEditor()));
        }

    private:
        TVellPage& FPage;
    };

    void HandTo(int userID, const QString& name)
    {
        FPage.SetLockEidtorInfo({FPage.ID(), userID, name, name + QStringLiteral("@example.com"),
                                 QDateTime::currentDateTime()});
    }

    TVellPage& FPage;
    TVellAbstractDocument* FDocument;
    TVellProjectType FSavedType;
    TVellProjectType FSavedProjectType = TVellProjectType::ptPersonalProject;
    TVellNodeUser FSavedUser;
    TEnterprisePageLockInfo FSavedLock;
    std::unique_ptr<TOpenPageNotify> FStandIn;
};

} // namespace TestSupport
