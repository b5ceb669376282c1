// Adding to a user component library from the canvas: the selection, or a
// picture file, becomes one entry with library data and a thumbnail that
// fits 100 by 100; a refused entry is told to the user and the page stays as
// it was.
#include "UndoTestHarness.h"
#include "ui/editor/UCanvasClipboard.h"
#include "common/ModifiedMarkAccess.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellUserLibAsset.h"

#include <QTemporaryDir>

#include "common/KindOverride.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace UndoTest;

namespace {

// A library that keeps what it is given, or refuses it with the set error.
class TFakeUserLib : public TVellUserLibAsset {
public:
    // The refusal runs before the entry is kept, so a call that throws leaves the list as it was.
    // Without a refusal set, every entry is accepted.
    void Add(const TVellUserLibComAssetEntry& entry) override
    {
        if (Refuse)
            Refuse();
        Entries.append(entry);
    }
    QList<TVellUserLibComAssetEntry> Entries;
    std::function<void()> Refuse;
};

// "Image" made by the component base alone, as a build without the picture
// kind would make it: it can show no picture.
struct TUserLibNoPictureKind : TKindOverride<TVellComponent> {
    // The tests hold this object in a narrow scope, so that the picture kind is absent just while
    // the object lives.
    TUserLibNoPictureKind() : TKindOverride("Image") {}
};

// The rectangle of the thumbnail's painted pixels.
QRect UserLibPaintedArea(const QImage& image)
{
    // Starts as a null rectangle, which takes on the first painted pixel and then grows to cover
    // each further one. Pixels at (10, 5) and (12, 8) give a rectangle 3 wide and 4 high. An image
    // without painted pixels leaves it null.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// WIDE is larger than a thumbnail in one direction, SMALL fits into it in both, and L is a second
// kind of component for a mixed selection.
const QString UserLibControls = QStringLiteral(
    R"(<controls><control controlID="WIDE" controlTypeID="Shape" x="10" y="10" w="400" h="100" zOrder="0"/>)"
    R"(<control controlID="SMALL" controlTypeID="Shape" x="10" y="200" w="40" h="20" zOrder="1"/>)"
    R"(<control controlID="L" controlTypeID="Label" x="100" y="200" w="60" h="17" zOrder="2"/></controls>)");

// A library that only records stands in for the real one, so each test can look at the finished
// entry. The remaining members hold the state of the page before the call, against which
// ExpectPageAsBefore compares.
class PageWorkerUserLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.Load(UserLibControls);
        // The history and the modified mark are both reset after the load, since
        // ExpectPageAsBefore takes any step or mark it finds as left behind by the call under
        // test.
        h.Manager().CurrentPage()->Clear();
        SetModifiedMark(h.Page, false);
        before = h.PageXml();
    }

    // Drops the earlier selection first, so the result is exactly these components, in the order
    // given.
    void Select(std::initializer_list<const char*> ids)
    {
        h.Root()->SelNone(false);
        for (const char* id : ids)
            h.Root()->AddToSelection(h.Com(id));
    }

    // Adding to a library must leave no trace: the page text, the history, the modified mark and
    // the selection are all checked. The ids are compared in order, so they must be passed in the
    // order in which they were selected.
    void ExpectPageAsBefore(const QStringList& selected)
    {
        EXPECT_EQ(h.PageXml().toStdString(), before.toStdString());
        EXPECT_FALSE(h.Manager().CanUndo());
        EXPECT_FALSE(h.Page->IsModified());
        QStringList ids;
        for (TVellComponent* com : h.Root()->SelItems())
            ids << com->ID();
        EXPECT_EQ(ids, selected);
    }

    // The file name is the same for every call, so a second picture replaces the first. The
    // entry's name and caption are expected to come from it.
    QString WritePicture(const QSize& size)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("sunset.png"));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    TRealHarness h;
    TFakeUserLib library;
    QTemporaryDir dir;
    QString before;
};

TEST_F(PageWorkerUserLibTest, TheSelectionBecomesOneEntryOfLibraryData)
{
    // SMALL is left out on purpose, to show that the entry holds the selection and not the whole
    // page.
    Select({"WIDE", "L"});
    ASSERT_TRUE(h.W.Clipboard().AddComToUserLib(library, QStringLiteral("My card")));
    ASSERT_EQ(library.Entries.size(), 1);
    const TVellUserLibComAssetEntry& entry = library.Entries.first();
    EXPECT_EQ(entry.Name, "My card");
    EXPECT_TRUE(entry.Source.startsWith(QStringLiteral("<ComponentLib "))) << entry.Source.toStdString();
    EXPECT_TRUE(entry.Source.endsWith(QStringLiteral("</ComponentLib>")));
    EXPECT_TRUE(entry.Source.contains(QStringLiteral("controlID=\"WIDE\"")));
    EXPECT_TRUE(entry.Source.contains(QStringLiteral("controlID=\"L\"")));
    EXPECT_FALSE(entry.Source.contains(QStringLiteral("controlID=\"SMALL\"")));
    EXPECT_TRUE(h.Alerts().isEmpty());
    ExpectPageAsBefore({"WIDE", "L"});
}

TEST_F(PageWorkerUserLibTest, TheThumbnailShrinksToFitButNeverGrows)
{
    struct Case {
        const char* Com;
        QSize Painted;
    };
    // 400 x 100 shrinks to 100 x 25; 40 x 20 keeps its size; both centred.
    for (const Case& c : {Case{"WIDE", QSize(100, 25)}, Case{"SMALL", QSize(40, 20)}}) {
        // Without this, first() would return the entry of the previous round.
        library.Entries.clear();
        Select({c.Com});
        ASSERT_TRUE(h.W.Clipboard().AddComToUserLib(library, QStringLiteral("x"))) << c.Com;
        const QImage thumb = library.Entries.first().Thumb;
        EXPECT_EQ(thumb.size(), QSize(100, 100)) << c.Com;
        // The factor is the smaller of 100/400 and 100/100, so 0.25 for WIDE. For SMALL it would
        // be 2.5, but growing is ruled out and it stays at 1. The centre of a span from 0 to 99 is
        // 49 in whole pixels, and soft edges may add a pixel, so a difference of 1 is allowed.
        const QRect painted = UserLibPaintedArea(thumb);
        EXPECT_NEAR(painted.width(), c.Painted.width(), 1) << c.Com;
        EXPECT_NEAR(painted.height(), c.Painted.height(), 1) << c.Com;
        EXPECT_NEAR(painted.center().x(), 50, 1) << c.Com;
        EXPECT_NEAR(painted.center().y(), 50, 1) << c.Com;
    }
}

TEST_F(PageWorkerUserLibTest, ARefusedEntryIsToldWithItsMessage)
{
    struct Case {
        const char* Name;
        std::function<void()> Refuse;
        TVellMessageID Message;
    };
    // A missing file has a message of its own, while any other exception gets the general one. The
    // text "disk full" is not expected to reach the user.
    const Case cases[] = {
        {"image file gone", [] { throw EFileNotFoundError(QStringLiteral("a.png")); },
         TVellMessageID::msgAssetErrorByImageMissing},
        {"other failure", [] { throw std::runtime_error("disk full"); }, TVellMessageID::msgAssetAddFavError},
    };
    for (const Case& c : cases) {
        // The messages add up from round to round, so they are emptied before each one; the check
        // below counts exactly one.
        h.AlertService.Messages.clear();
        library.Refuse = c.Refuse;
        Select({"SMALL"});
        EXPECT_FALSE(h.W.Clipboard().AddComToUserLib(library, QStringLiteral("x"))) << c.Name;
        ASSERT_EQ(h.Alerts().size(), 1) << c.Name;
        EXPECT_EQ(h.Alerts().first().Text, MessageText(c.Message)) << c.Name;
        EXPECT_TRUE(library.Entries.isEmpty()) << c.Name;
        ExpectPageAsBefore({"SMALL"});
    }
}

TEST_F(PageWorkerUserLibTest, NothingSelectedAddsNothing)
{
    // An empty selection is no error: the call returns false without a message, unlike a refusal
    // by the library.
    h.Root()->SelNone(false);
    EXPECT_FALSE(h.W.Clipboard().AddComToUserLib(library, QStringLiteral("x")));
    EXPECT_TRUE(library.Entries.isEmpty());
    EXPECT_TRUE(h.Alerts().isEmpty());
}

TEST_F(PageWorkerUserLibTest, APictureFileBecomesAnEntryNamedAfterIt)
{
    const QString path = WritePicture(QSize(300, 150));
    // The entry is made from the file, not from the selection. L is selected to show that it stays
    // so and that the picture made for the entry does not take its place.
    Select({"L"});
    ASSERT_TRUE(h.W.Clipboard().AddImageToUserLib(library, path));
    ASSERT_EQ(library.Entries.size(), 1);
    const TVellUserLibComAssetEntry& entry = library.Entries.first();
    EXPECT_EQ(entry.Name, "sunset");
    EXPECT_TRUE(entry.Source.startsWith(
        QStringLiteral(R"(<ComponentLib version="5.0" minAllowVersion="5.0" platform="MtWeb"><control )")))
        << entry.Source.toStdString();
    EXPECT_TRUE(entry.Source.contains(QStringLiteral("controlTypeID=\"Image\"")));
    // The component keeps the full width of the picture, 300, while the thumbnail alone is brought
    // down to 100 by 100.
    EXPECT_TRUE(entry.Source.contains(QStringLiteral("w=\"300\"")));
    EXPECT_TRUE(entry.Source.contains(QStringLiteral("<caption>sunset</caption>"))) << entry.Source.toStdString();
    EXPECT_TRUE(entry.Source.endsWith(QStringLiteral("</ComponentLib>")));
    EXPECT_EQ(entry.Thumb.size(), QSize(100, 100));
    EXPECT_TRUE(h.Alerts().isEmpty());
    ExpectPageAsBefore({"L"});
}

TEST_F(PageWorkerUserLibTest, APictureThatCannotBeAddedLeavesThePageAsItWas)
{
    struct Case {
        const char* Name;
        bool PictureKind;
        bool FileExists;
        bool Refused;
        TVellMessageID Message;
    };
    // Each row fails at a different step: reading the file, handing the entry to the library, and
    // making the picture component. In the last row the library would accept, so the failure can
    // only come from the missing kind.
    const Case cases[] = {
        {"file missing", true, false, false, TVellMessageID::msgAssetErrorByImageMissing},
        {"library refuses", true, true, true, TVellMessageID::msgAssetAddFavError},
        {"no picture kind", false, true, false, TVellMessageID::msgAssetAddFavError},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so the replaced kind is given back at the end of its round,
        // before another round or test needs it.
        std::optional<TUserLibNoPictureKind> noPictures;
        if (!c.PictureKind)
            noPictures.emplace();
        h.AlertService.Messages.clear();
        // A null pointer makes the function empty, which also clears the refusal left from the
        // round before.
        library.Refuse = c.Refused ? std::function<void()>([] { throw std::runtime_error("no"); }) : nullptr;
        // No test writes gone.png, so this path leads to no file, whatever earlier rounds have put
        // into the directory.
        const QString path = c.FileExists ? WritePicture(QSize(20, 20)) : dir.filePath(QStringLiteral("gone.png"));
        Select({"SMALL"});
        EXPECT_FALSE(h.W.Clipboard().AddImageToUserLib(library, path)) << c.Name;
        ASSERT_EQ(h.Alerts().size(), 1) << c.Name;
        EXPECT_EQ(h.Alerts().first().Text, MessageText(c.Message)) << c.Name;
        EXPECT_TRUE(library.Entries.isEmpty()) << c.Name;
        // Checked for every row, because a failure at a late step might have left a half-made
        // picture on the page, a step in the history or another selection.
        ExpectPageAsBefore({"SMALL"});
    }
}

} // namespace

#include "model/history/TUndoPage.h"
