// The animated picture: the limits a GIF must keep before any frame is
// decoded, showing its first frame, playing only in run mode, and loading a
// chosen GIF together with its size.
#include "KindTestSupport.h"

#include "common/TestSupport.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/core/UVellImagePickerIntf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace KindTest;

namespace {

// A file that cannot be opened records a failure but does not stop the test: the read then gives
// an empty array. A fatal ASSERT cannot be used here, since the function returns a value.
QByteArray Fixture(const char* name)
{
    QFile file(TestSupport::FixturePath(QStringLiteral("components/gif/%1").arg(QLatin1String(name))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The 50-frame GIF grown to exactly size bytes by a comment block before its
// trailer (comments are skipped by every reader).
QByteArray PaddedTo(qint64 size)
{
    QByteArray gif = Fixture("frames50.gif");
    // The trailer byte comes off, so that the comment can be put before it; it is added again
    // last.
    gif.chop(1);
    // The 4 bytes set aside are the two that open the comment, the zero that ends it and the
    // trailer.
    qint64 rest = size - gif.size() - 4;
    QByteArray comment("\x21\xfe", 2);
    while (rest > 0) {
        // A comment is stored in blocks of one length byte and at most 255 data bytes, so 256 is
        // the most one block can take.
        qint64 block = std::min<qint64>(256, rest);
        // A single byte left over would have to be a length byte of 0, which ends the comment
        // early. With 257 bytes to fill, the first block takes 255 instead of 256, and the last
        // takes 2: a length of 1 and one "x".
        if (rest - block == 1)
            block -= 1;
        comment += char(block - 1);
        comment += QByteArray(int(block - 1), 'x');
        rest -= block;
    }
    comment += '\0';
    gif += comment;
    gif += '\x3b';
    EXPECT_EQ(size, gif.size());
    return gif;
}

// The smallest GIF declaring a logical screen of width x height: one frame
// of one pixel, 29 bytes in all.
QByteArray TinyGif(int width, int height)
{
    QByteArray gif("GIF89a");
    // GIF stores its numbers low byte first: 12289 is 0x3001 and goes out as 01 30.
    auto add16 = [&gif](int value) {
        gif += char(value & 0xff);
        gif += char((value >> 8) & 0xff);
    };
    add16(width);
    add16(height);
    // The length is passed because the literal begins with a zero byte; read as a C string it
    // would be empty.
    gif += QByteArray("\x00\x00\x00\x2c", 4); // no colour table; the image descriptor
    // The frame stands at 0,0 and is 1 x 1 whatever the screen is, so the size of the file tells
    // nothing about the size of the screen.
    add16(0);
    add16(0);
    add16(1);
    add16(1);
    gif += QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7); // its pixels, the trailer
    return gif;
}

// The file is closed when the function returns, so the bytes are on disk before the path is used.
// The path is good only while dir lives, which removes its files at its end.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Installs itself as the image picker for as long as it lives. The destructor sets the picker to
// null and does not bring back an earlier one, so two of these must not overlap.
class TGifPicker : public IVellImagePicker {
public:
    TGifPicker() { SetVellImagePicker(this); }
    ~TGifPicker() override { SetVellImagePicker(nullptr); }
    bool PickImage(const TImagePickRequest&, TPickedImage&) override { return false; }
    bool PickGif(TPickedImage& picked) override
    {
        // The answer is copied even when the choice is refused. An empty file name, as in a fresh
        // picker, stands for a cancelled dialog.
        picked = Answer;
        return !Answer.FileName.isEmpty();
    }
    void LoadImageAsEdit(TVellComponent& com) override { dynamic_cast<TVellGif&>(com).LoadImage(); }
    TPickedImage Answer;
};

} // namespace

// Most limits are tried on both sides: 512,000 and 512,001 bytes, 50 and 51 frames, the largest
// side and one pixel more in each direction. Files that are no readable GIF come back as
// gsCountOut, not with a state of their own.
TEST(GifKind, TheLimitsAreCheckedBeforeAnyFrameIsDecoded)
{
    QTemporaryDir dir;
    const int side = TVellGif::MaxScreenSide;
    const struct {
        const char* what;
        QString path;
        TGIFState state;
        QSize screen;
    } cases[] = {
        {"512,000 bytes", Write(dir, "a.gif", PaddedTo(512000)), TGIFState::gsNormal, {40, 30}},
        {"512,001 bytes", Write(dir, "b.gif", PaddedTo(512001)), TGIFState::gsFileSizeOut, {}},
        {"50 frames", Write(dir, "c.gif", Fixture("frames50.gif")), TGIFState::gsNormal, {40, 30}},
        {"51 frames", Write(dir, "d.gif", Fixture("frames51.gif")), TGIFState::gsCountOut, {}},
        {"a PNG named .gif", Write(dir, "e.gif", Fixture("not-a-gif.gif")), TGIFState::gsCountOut, {}},
        {"garbage", Write(dir, "f.gif", "GIF89a but nothing else"), TGIFState::gsCountOut, {}},
        {"no file", dir.filePath("missing.gif"), TGIFState::gsNoFile, {}},
        {"the largest screen", Write(dir, "g.gif", TinyGif(side, side)), TGIFState::gsNormal, {side, side}},
        {"one column more", Write(dir, "h.gif", TinyGif(side + 1, 1)), TGIFState::gsScreenOut, {}},
        {"one row more", Write(dir, "i.gif", TinyGif(1, side + 1)), TGIFState::gsScreenOut, {}},
        // 29 bytes that took seconds and hundreds of megabytes to play.
        {"12,289 x 2,560 in 29 bytes", Write(dir, "j.gif", TinyGif(12289, 2560)), TGIFState::gsScreenOut, {}},
    };
    for (const auto& c : cases) {
        // A fresh size for each row, so that no row can pass with the size an earlier one left. It
        // is compared only for accepted files.
        QSize size;
        EXPECT_EQ(c.state, ValidateGIF(c.path, size)) << c.what;
        if (c.state == TGIFState::gsNormal)
            EXPECT_EQ(c.screen, size) << c.what;
    }
}

TEST(GifKind, ShowsTheFirstFrameAndPlaysOnlyInRunMode)
{
    QTemporaryDir dir;
    TKindPage page;
    auto* gif = page.New<TVellGif>("Gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(QSizeF(150, 150), QSizeF(gif->Width(), gif->Height()));
    EXPECT_TRUE(ChildNames(gif->XmlNode()).filter("URL").isEmpty()) << "no file, nothing written";

    // Setting the URL does not load the file; the first Draw does. The check for "not loaded"
    // therefore has to stand before the drawing.
    gif->SetURL(Write(dir, "anim.gif", Fixture("frames50.gif")));
    EXPECT_FALSE(gif->IsLoaded()) << "loaded at the next paint";
    const QImage drawn = Draw(*gif, 1);
    EXPECT_TRUE(gif->IsLoaded());
    EXPECT_EQ(QSize(40, 30), gif->SourceBitmapSize());
    const QColor middle = drawn.pixelColor(5, 5);
    EXPECT_TRUE(middle.red() > 230 && middle.green() > 110 && middle.green() < 170 && middle.blue() < 40);
    EXPECT_FALSE(gif->IsPlaying());

    // The layer and the component each hold a preview flag, so both are changed at every switch.
    page.Layer.Preview = true;
    gif->SetIsPreview(true);
    EXPECT_TRUE(gif->IsPlaying());
    page.Layer.Preview = false;
    gif->SetIsPreview(false);
    EXPECT_FALSE(gif->IsPlaying());

    // The new size is there without another paint, taken from the 40 x 30 picture that the Draw
    // above loaded.
    gif->SetIsAutoSize(true);
    EXPECT_EQ(QSizeF(40, 30), QSizeF(gif->Width(), gif->Height()));
    ExpectSameElementAfterReadBack(page, *gif);
}

TEST(GifKind, AChosenGifBringsItsSizeAlongAndARefusedOneChangesNothing)
{
    QTemporaryDir dir;
    // Declared before the page and so destroyed after it: the picker is still installed while the
    // page is torn down.
    TGifPicker picker;
    TKindPage page;
    auto* gif = page.New<TVellGif>("Gif");
    gif->DoDoubleClickAfterSelected(1, 1);
    EXPECT_TRUE(gif->URL().isEmpty());
    EXPECT_EQ(QSizeF(150, 150), QSizeF(gif->Width(), gif->Height()));

    picker.Answer = {Write(dir, "anim.gif", Fixture("frames50.gif")), false, QSize(40, 30)};
    // Nothing is painted between the double click and the checks, so the size has to arrive with
    // the choice itself and not with the first drawing.
    gif->DoDoubleClickAfterSelected(1, 1);
    EXPECT_EQ(picker.Answer.FileName, gif->URL());
    EXPECT_EQ(QSizeF(40, 30), QSizeF(gif->Width(), gif->Height())) << "also with auto size off";
}
