/*
 * Checks that component properties can be read and written by name, with a QVariant carrying the
 * value in both directions. The fixture builds a fake page layer, a root group and one TTestKind,
 * and the tests compare what the by-name calls return with what the kind's own getters say.
 * Failures are expected to stay quiet: the write leaves the old value, and an error shows in the
 * main log, which TLogCapture collects while it is in scope.
 */
#include "ComTestKinds.h"

#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"

#include <gtest/gtest.h>

using namespace ComTest;

namespace {

// Collects what reaches the main log.
class TMemoryAppender : public TAppender {
public:
    QStringList Lines;

protected:
    void DoAppend(const TLoggingEvent& event) override { Lines << event.Msg(); }
};

// Create it before the calls whose log lines matter. The destructor takes the appender off the
// root log by its name, so the name there must match the one set in the constructor.
class TLogCapture {
public:
    TLogCapture()
    {
        FAppender->SetName(QStringLiteral("test-memory"));
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    ~TLogCapture() { TestSupport::RemoveRootLogAppender(QStringLiteral("test-memory")); }
    const QStringList& Lines() const { return FAppender->Lines; }

private:
    std::shared_ptr<TMemoryAppender> FAppender = std::make_shared<TMemoryAppender>();
};

// Declaration order matters: the layer is built first and destroyed last, because root and com are
// given a pointer to it.
class ComPropAccessTest : public ::testing::Test {
protected:
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TTestKind* com = NewCom<TTestKind>(*root, &layer);
};

TEST_F(ComPropAccessTest, OnlyPublishedPropertiesAreReachable)
{
    TLogCapture log;
    // An unpublished name reads just like an unknown one: an invalid QVariant and no log line.
    EXPECT_FALSE(com->GetComponentPropValue("ZOrder").isValid());
    EXPECT_FALSE(com->GetComponentPropValue("NoSuchProperty").isValid());
    com->SetComponentPropValue("NoSuchProperty", 1);
    com->SetComponentPropValue("ZOrder", 5);
    EXPECT_EQ(com->ZOrder(), 0);
    EXPECT_TRUE(log.Lines().isEmpty());

    com->SetComponentPropValue("Caption", "Hello");
    EXPECT_EQ(com->GetComponentPropValue("Caption").toString(), "Hello");
    com->SetComponentPropValue("width", 90); // stored files may differ in letter case
    EXPECT_EQ(com->Width(), 90);
}

TEST_F(ComPropAccessTest, EnumerationsAreReadAndWrittenByName)
{
    EXPECT_EQ(com->GetComponentPropValue("LinkEvent").toString(), "AtClick");
    EXPECT_EQ(com->GetComponentPropValue("Status").toString(), "MsEnabled");
    com->SetComponentPropValue("Status", "MsDisabled");
    EXPECT_EQ(com->Status(), TVellComStatus2::MsDisabled);
    com->SetComponentPropValue("Status", "MsBroken");
    EXPECT_EQ(com->Status(), TVellComStatus2::MsDisabled);
}

TEST_F(ComPropAccessTest, RangesGiveAndTakeTheirValue)
{
    EXPECT_DOUBLE_EQ(com->GetComponentPropValue("Alpha100").toDouble(), 100);
    com->SetComponentPropValue("Alpha100", 40);
    // 40 out of 100 becomes an opacity of 0.4, while the step Frequency stays 0.1. The float 0.4
    // does not scale back to exactly 40, so the last check allows a small difference.
    EXPECT_FLOAT_EQ(float(com->Opacity()), 0.4f);
    EXPECT_FLOAT_EQ(com->Alpha().Frequency(), 0.1f);
    EXPECT_NEAR(com->GetComponentPropValue("Alpha100").toDouble(), 40, 1e-4);

    // The object is assigned again so that its setter runs.
    com->SetComponentPropValue("Radius", "12.5");
    EXPECT_EQ(com->Radius()->Value(), 12.5f);
    EXPECT_EQ(com->RadiusSetterCalls, 1);
    EXPECT_DOUBLE_EQ(com->GetComponentPropValue("Radius").toDouble(), 12.5);
}

TEST_F(ComPropAccessTest, IconEnumerationsByValueName)
{
    EXPECT_EQ(com->GetComponentPropValue("AlignEnum").toString(), "HaLeft");
    com->SetComponentPropValue("AlignEnum", "HaRight");
    EXPECT_EQ(com->AlignEnum()->Align(), THoriAlign::HaRight);
    EXPECT_EQ(com->AlignSetterCalls, 1);
}

TEST_F(ComPropAccessTest, ColoursTakeTheLow32BitsOfAnyInteger)
{
    // 4294901760 is 0xFFFF0000, and -65536 has the same low 32 bits. The colour is set to 0 before
    // each write, so a write that did nothing would fail.
    for (const QVariant& red : {QVariant(4294901760LL), QVariant(-65536), QVariant(QStringLiteral("4294901760"))}) {
        com->SetColor(0);
        com->SetComponentPropValue("Color", red);
        EXPECT_EQ(com->Color(), 0xFFFF0000u) << red.toString().toStdString();
    }
    com->SetComponentPropValue("Color", "red");
    EXPECT_EQ(com->Color(), 0xFFFF0000u);
}

TEST_F(ComPropAccessTest, WritingNeverRaisesAndMarksTheValueAsFromTheInspector)
{
    // SetBroken throws, yet the flag must go down again. Two writes, one with a throwing setter
    // and one with an unusable text, give true, false, true, false.
    com->SetComponentPropValue("Broken", 3);
    com->SetComponentPropValue("Width", "wide");
    EXPECT_EQ(com->Width(), 60);
    EXPECT_EQ(layer.ValueFromInspectorChanges, (std::vector<bool>{true, false, true, false}));
    layer.ValueFromInspectorChanges.clear();
    // An unknown name is dropped before the flag is touched.
    com->SetComponentPropValue("NoSuchProperty", 3);
    EXPECT_TRUE(layer.ValueFromInspectorChanges.empty());
}

TEST_F(ComPropAccessTest, AnUnknownObjectTypeIsLoggedAndReadsEmpty)
{
    TLogCapture log;
    auto* strange = NewCom<TStrangeKind>(*root, &layer, "Strange");
    EXPECT_FALSE(strange->GetComponentPropValue("Strange").isValid());
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_EQ(log.Lines()[0], "GetComponentPropValue error: TypeID = Strange PropName = Strange");
}

} // namespace
