#include "ContainerKindSamples.h"
#include "ExtendedKindSamples.h"
#include "GroupTestWorker.h"
#include "ImageKindSamples.h"
#include "KindTestSupport.h"
#include "LayoutKindSamples.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// One page per family of kinds, each reviewed by eye when first rendered.
struct TFamilyPage {
    const char* name;
    QList<TVellComponent*> (*build)(TKindPage&);
    int width;
    int height;
};

const TFamilyPage FamilyPages[] = {
    // Every web and desktop widget kind, from the hot spot to the timer.
    {"extended", &BuildExtendedKinds, 1000, 800},
    // Every tab, window, picture and older kind.
    {"layout", &BuildLayoutKinds, 1450, 1000},
    // Panels, scroll views, stack and content panels, slider and carousel.
    {"containers", &BuildContainerKinds, 700, 500},
    // Pictures fitted, clipped, turned and missing, the GIF, the cover flow
    // and two free drawings (reviewed again once a new picture started
    // without a border: only the fitted one, border on, is framed).
    {"images", &BuildImageKinds, 640, 560},
};

class KindFamilyPage : public testing::TestWithParam<TFamilyPage> {};

} // namespace

TEST_P(KindFamilyPage, OpensDrawsAndSavesBackUnchanged)
{
    const TFamilyPage& family = GetParam();
    TKindPage page;
    const QList<TVellComponent*> coms = family.build(page);
    const QString stored = ControlsInColumns(coms, family.height);

    GroupTest::TFakeGroupWorker worker;
    worker.Platform = TVellPlatform::MtDesktop;
    worker.Root->SetBounds(0, 0, family.width, family.height);
    worker.Load(stored);
    ASSERT_EQ(coms.size(), worker.Root->Items().size());
    QImage screen(family.width, family.height, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    worker.Root->PaintTo(screen);

    pugi::xml_document saved;
    pugi::xml_node written = saved.append_child("controls");
    worker.Root->WriteChildrenXml(written);
    const QString writtenText = GroupTest::TFakeGroupWorker::Text(written);
    EXPECT_EQ(stored.toStdString(), writtenText.toStdString());
    const QString name = QLatin1String(family.name);
    if (stored != writtenText) {
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/" + name + "_stored.xml", stored.toUtf8());
        TestSupport::WriteAll(TestSupport::SandboxFolder() + "/" + name + "_written.xml", writtenText.toUtf8());
    }
    ExpectLooksLike(screen, name + QStringLiteral("_kinds_page"));
}

INSTANTIATE_TEST_SUITE_P(Families, KindFamilyPage, testing::ValuesIn(FamilyPages),
                         [](const testing::TestParamInfo<TFamilyPage>& info) { return std::string(info.param.name); });
