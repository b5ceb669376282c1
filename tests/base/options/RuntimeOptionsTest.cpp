/*
 * Checks a process-wide store of named QVariant values: lookup without letter case, values that
 * keep their type, and an invalid QVariant for a name that is not set. The store outlives each
 * test, so the fixture clears the names before and after each one.
 */
#include "base/options/UAppRuntimeOptions.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// The bag is process-wide; every test starts and ends without the names the
// tests set.
class RuntimeOptions : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        // A test that sets a further name has to add it here, or its value stays behind for the
        // tests that run later.
        for (const QString& name : {RuntimeOptionLinkDraging, RuntimeOptionFreezedWorker, RuntimeOptionPreviewAppOS,
                                    RuntimeOptionLinkPageID, QStringLiteral("zoom")})
            TAppRuntimeOptions::SetProperties(name, QVariant());
    }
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
    // Reading starts only after all values are set, so a value that landed under another name
    // would show up.
    for (const auto& c : cases) {
        const QVariant value = TAppRuntimeOptions::GetProperties(c.Name);
        // QVariant can call values of different numeric types equal, such as int 1 and double 1.0,
        // so the type needs its own check.
        EXPECT_EQ(value.typeId(), c.Value.typeId()) << c.Name.toStdString();
        EXPECT_EQ(value, c.Value) << c.Name.toStdString();
    }
}

TEST_F(RuntimeOptions, NamesMatchWithoutLetterCaseAndKeepTheirFirstSpelling)
{
    TAppRuntimeOptions::SetProperties(QStringLiteral("previewAppOS"), 1);
    TAppRuntimeOptions::SetProperties(QStringLiteral("PREVIEWAPPOS"), QStringLiteral("iOS"));

    // A third spelling reaches the same entry, whose int 1 was replaced by a text: a name is not
    // tied to the type of its first value.
    EXPECT_EQ(TAppRuntimeOptions::GetProperties(QStringLiteral("previewappos")), QVariant(QStringLiteral("iOS")));

    QStringList changed;
    // Subscribing after both assignments keeps their notices out, so the list can hold only the
    // removal.
    const auto subscription = TAppRuntimeOptions::Changed().Subscribe([&](const QString& name) { changed << name; });
    TAppRuntimeOptions::RemoveProperty(QStringLiteral("PreviewAppOs"));
    // The notice carries the spelling of the first assignment and not the one given to
    // RemoveProperty.
    EXPECT_EQ(changed, QStringList{"previewAppOS"});
}

TEST_F(RuntimeOptions, AbsentAndRemovedNamesGiveTheUnassignedValue)
{
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).isValid());

    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QStringLiteral("P1"));
    TAppRuntimeOptions::RemoveProperty(QStringLiteral("__prop_link_page_id__"));
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).isValid());

    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QStringLiteral("P2"));
    // Assigning an invalid QVariant has to read back just like a removal, and Reset relies on
    // that.
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkPageID, QVariant());
    EXPECT_FALSE(TAppRuntimeOptions::GetProperties(RuntimeOptionLinkPageID).isValid());
}

TEST_F(RuntimeOptions, IsTrueOnlyForABooleanTrue)
{
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, true);
    EXPECT_TRUE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    EXPECT_TRUE(TAppRuntimeOptions::IsTrue(QStringLiteral("ISLINKDRAGING")));
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, false);
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));

    // QVariant::toBool gives true for each of these three values, so they tell a check of the
    // stored type from a mere conversion.
    for (const QVariant& notAFlag : {QVariant(1), QVariant(QStringLiteral("True")), QVariant(-1)}) {
        TAppRuntimeOptions::SetProperties(RuntimeOptionFreezedWorker, notAFlag);
        EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionFreezedWorker)) << notAFlag.toString().toStdString();
    }
}

} // namespace
