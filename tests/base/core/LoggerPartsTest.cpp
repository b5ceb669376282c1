/*
 * Checks the building blocks of the logger on their own, without files: the order of the levels,
 * the collection of appenders, the path of an event through a TLogger and the text of one line. An
 * event passes when its level is at least the logger's, and then goes to the appenders in turn. An
 * appender that records messages in memory stands in for a real target.
 */
#include "base/core/Appender.h"
#include "base/core/Level.h"
#include "base/core/LoggingEvent.h"
#include "base/core/LoggingFormat.h"
#include "base/core/Logger.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(LoggerLevelTest, NamesValuesAndOrder)
{
    struct Case {
        const TLevel* level;
        const char* name;
        int32_t value;
    };
    const Case cases[] = {
        {TLevel::Fatal(), "Fatal", 60000},
        {TLevel::Error(), "Error", 50000},
        {TLevel::Warn(), "Warn", 40000},
        {TLevel::Info(), "Info", 30000},
        {TLevel::Debug(), "Debug", 20000},
        {TLevel::All(), "ALL", std::numeric_limits<int32_t>::min()},
    };
    // The table runs from the highest value to the lowest, so comparing each entry with its
    // successor in both directions proves a strict order; the last entry has no successor.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].name, cases[i].level->ToString());
        EXPECT_EQ(cases[i].value, cases[i].level->IntValue());
        if (i + 1 < std::size(cases)) {
            EXPECT_TRUE(cases[i].level->IsGreaterOrEqual(*cases[i + 1].level));
            EXPECT_FALSE(cases[i + 1].level->IsGreaterOrEqual(*cases[i].level));
        }
    }
}

// Keeps the bare message without any formatting, so a test sees exactly which events got through.
class TRecordingAppender : public TAppender {
public:
    explicit TRecordingAppender(const QString& name) { SetName(name); }
    QStringList Messages;

protected:
    void DoAppend(const TLoggingEvent& event) override { Messages << event.Msg(); }
};

TEST(LoggerAppenderTest, CollectionHoldsEachAppenderOnce)
{
    auto a = std::make_shared<TRecordingAppender>("Alpha");
    auto b = std::make_shared<TRecordingAppender>("beta");
    TAppendersCollection collection;
    collection.Add(a);
    collection.Add(b);
    // Neither the repeated appender nor the null one may change the collection, so two remain, in
    // the order they were first added.
    collection.Add(a);
    collection.Add(nullptr);
    ASSERT_EQ(2, collection.GetCount());
    EXPECT_EQ(a, collection.GetAppender(0));
    EXPECT_EQ(b, collection.GetAppender(1));
    collection.Clear();
    EXPECT_EQ(0, collection.GetCount());
}

TEST(LoggerAppenderTest, LoggerPassesEventsAtOrAboveItsLevelToEveryAppenderInOrder)
{
    TLogger logger("local", TLevel::Warn());
    auto first = std::make_shared<TRecordingAppender>("first");
    auto second = std::make_shared<TRecordingAppender>("second");
    logger.AddAppender(first);
    logger.AddAppender(second);

    logger.Info("below");
    // The limit is inclusive: Warn at 40000 equals the logger's level and passes, while Info at
    // 30000 does not.
    logger.Warn("at");
    logger.Fatal("above");
    EXPECT_EQ((QStringList{"at", "above"}), first->Messages);
    EXPECT_EQ(first->Messages, second->Messages);
}

TEST(LoggerFormatTest, NormalFileFormat)
{
    TNormalFileFormat format;
    EXPECT_EQ("", format.Format(nullptr));
    EXPECT_EQ("", format.GetHeader());
    EXPECT_EQ("", format.GetFooter());

    TLoggingEvent event(TLevel::Debug(), "message");
    event.SetPID(-7);
    // The time comes from the event and not from the clock, so the comparison cannot fail when a
    // second passes in between.
    const QString expected = "-7 " + event.StartTime().toString("yyyy-MM-dd HH:mm:ss") + " Debug: message";
    EXPECT_EQ(expected, format.Format(&event));
}

} // namespace
