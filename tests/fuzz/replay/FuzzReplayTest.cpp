// Every input the fuzz targets saved (crashes found and fixed, and inputs
// kept as regressions) runs again through the same entry function in the
// regular build, so each fault stays fixed. The inputs lie in
// tests/fuzz/regressions/<target>/; an input that crashed before its fix
// would end this program.
#include "FuzzEntries.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FuzzReplayTest : public ::testing::TestWithParam<FuzzEntries::TTarget> {};

TEST_P(FuzzReplayTest, SavedInputsRunThroughWithoutFault)
{
    FuzzEntries::Prepare();
    const FuzzEntries::TTarget target = GetParam();
    const QDir folder(QStringLiteral(PLV_FUZZ_REGRESSIONS "/") + QString::fromLatin1(target.Name));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        target.Run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    // Every target keeps at least one input, so a renamed folder cannot
    // silently turn the replay into a test of nothing.
    EXPECT_FALSE(names.isEmpty()) << "no saved inputs in " << folder.path().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(FuzzEntries::Targets()),
                         [](const ::testing::TestParamInfo<FuzzEntries::TTarget>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
