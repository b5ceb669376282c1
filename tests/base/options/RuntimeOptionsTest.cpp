#include "base/options/UAppRuntimeOptions.h"

#include <gtest/gtest.h>

namespace {

// The bag is process-wide; every test starts and ends with it empty.
class RuntimeOptions : public ::testing::Test {
protected:
    void SetUp() override { TAppRuntimeOptions::Clear(); }
    void TearDown() override { TAppRuntimeOptions::Clear(); }
};

TEST_F(RuntimeOptions, ValuesComeBackWithTheirTypes)
{
    const struct {
        QString Name;
        QVariant Value;
    } cases[] = {
        {RuntimeOptionLinkDraging, true},
        {RuntimeOptionFreezedWorker, false},
        {RuntimeOptionPreviewAppOS, 2},
        {RuntimeOptionLinkPageID, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")},
        {QStringLiteral("zoom"), 1.25},
    };
    for (const auto& c : cases)
        TAppRuntimeOptions::SetProperties(c.Name, c.Value);
    for (const auto& c : cases) {
        const QVariant value = TAppRuntimeOptions::GetProperties(c.Name);
        EXPECT_EQ(value.typeId(), c.Value.typeId()) << c.Name.toStdString();
        EXPECT_EQ(value, c.Value) << c.Name.toStdString();
    }
    EXPECT_EQ(TAppRuntimeOptions::Names(), (QStringList{"isLinkDraging", "isFreezedWorker", "previewAppOS",
                                                        "__PROP_LINK_PAGE_ID__", "zoom"}));
}

TEST_F(RuntimeOptions, NamesMatchWithoutLetterCaseAndKeepTheirFirstSpelling)
{
    TAppRuntimeOptions::SetProperties(QStringLiteral("previewAppOS"), 1);
    TAppRuntimeOptions::SetProperties(QStringLiteral("PREVIEWAPPOS"), QStringLiteral("iOS"));

    EXPECT_EQ(TAppRuntimeOptions::GetProperties(QStringLiteral("previewappos")), QVariant(QStringLiteral("iOS")));
    EXPECT_EQ(TAppRuntimeOptions::Names(), QStringList{"previewAppOS"});
}

TEST_F(RuntimeOptions, AbsentAndRemovedNamesGiveTheUnassignedValue)
{
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).isValid());

    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QStringLiteral("P1"));
    TAppRuntimeOptions::RemoveProperty(QStringLiteral("__prop_link_page_id__"));
    EXPECT_FALSE(TAppRuntimeOptions::Contains(RuntimeOptionLinkPageID));
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).isValid());

    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QStringLiteral("P2"));
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QVariant());
    EXPECT_TRUE(TAppRuntimeOptions::Names().isEmpty());
}

TEST_F(RuntimeOptions, IsTrueOnlyForABooleanTrue)
{
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, true);
    EXPECT_TRUE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    EXPECT_TRUE(TAppRuntimeOptions::IsTrue(QStringLiteral("ISLINKDRAGING")));
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, false);
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));

    for (const QVariant& notAFlag : {QVariant(1), QVariant(QStringLiteral("True")), QVariant(-1)}) {
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, notAFlag);
        EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker)) << notAFlag.toString().toStdString();
    }
}

} // namespace
