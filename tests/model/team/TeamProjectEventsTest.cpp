// A listed team project tells the views that show it when its publication
// changes, once for each view, the last subscriber first, only for a new
// value, and to every copy's views (copies share the project's events).
#include "model/team/UTeamProjectEvents.h"
#include "model/team/UTeamProjectInfo.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(TeamProjectEvents, SubscribersHearEachNewValueOnceLastFirst)
{
    TProjectInfo project;
    project.ID = QStringLiteral("A");
    QStringList heard;
    int first = 0;
    int second = 0;
    project.Events->AddEvent(QStringLiteral("Change"), &first, [&](const TProjectInfo& sender) { heard << QStringLiteral("first:") + sender.Password; });
    project.Events->AddEvent(QStringLiteral("change"), &first, [&](const TProjectInfo&) { heard << QStringLiteral("twice"); });
    project.Events->AddEvent(TTeamProjectEvents::Change, &second, [&](const TProjectInfo& sender) { heard << QStringLiteral("second:") + sender.Password; });
    project.Events->AddEvent(QStringLiteral("Other"), &second, [&](const TProjectInfo&) { heard << QStringLiteral("other"); });

    project.SetPassword(QStringLiteral("tulip"));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("second:tulip"), QStringLiteral("first:tulip")}));
    heard.clear();
    project.SetPassword(QStringLiteral("tulip"));
    project.SetIsPublished(false);
    EXPECT_TRUE(heard.isEmpty()) << "the values it held already";

    // A copy shares the views; quiet fields tell nobody.
    TProjectInfo copy = project;
    copy.Title = QStringLiteral("renamed");
    copy.QRCodeURL = QStringLiteral("https://example.org/qr");
    EXPECT_TRUE(heard.isEmpty());
    copy.SetKey(QStringLiteral("K1"));
    copy.SetShareURL(QStringLiteral("https://example.org/p"));
    copy.SetIsPublished(true);
    EXPECT_EQ(heard.size(), 6);
    EXPECT_EQ(project.Key, QString()) << "the copy's values are its own";

    heard.clear();
    project.Events->RemoveEvent(QStringLiteral("CHANGE"), &second);
    project.Events->RemoveEvent(QStringLiteral("Unknown"), &first);
    project.SetKey(QStringLiteral("K2"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("first:tulip")});
}

// A view that goes while the project tells its views is not called after.
TEST(TeamProjectEvents, AViewRemovedByAnotherIsNotCalled)
{
    TProjectInfo project;
    int gone = 0;
    int remover = 0;
    int calls = 0;
    project.Events->AddEvent(TTeamProjectEvents::Change, &gone, [&](const TProjectInfo&) { ++calls; });
    project.Events->AddEvent(TTeamProjectEvents::Change, &remover,
                             [&](const TProjectInfo& sender) { sender.Events->RemoveEvent(TTeamProjectEvents::Change, &gone); });
    project.SetShareURL(QStringLiteral("https://example.org/p"));
    EXPECT_EQ(calls, 0);
    project.SetShareURL(QStringLiteral("https://example.org/q"));
    EXPECT_EQ(calls, 0) << "it stays removed";
}
