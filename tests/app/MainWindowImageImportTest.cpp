// Loading a picture into an image component of a filled page, as the user
// does it: a double click on the component opens the import-image dialog,
// Browse picks a file, OK puts it on the page as one undo step, and the
// canvas shows it. A file that is no picture is told in the dialog and a
// cancel changes nothing.
#include "RealWindowFixture.h"

#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/FormImportImage.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellSelectFrame.h"
#include "ui/editor/UVellPageWorker.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellDocument.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace {

class MainWindowImageImportTest : public TRealWindowTest {
protected:
    MainWindowImageImportTest() : TRealWindowTest(QSize(1200, 900)) {}

    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TVellPageWorker& Worker() const { return *window->PageWorker(); }

    // A filled page and its first image component, selected.
    TVellImage* ImageOnFilledPage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellImage* image = nullptr;
        for (TVellComponent* com : FillMixedPage(30))
            if (!image)
                image = dynamic_cast<TVellImage*>(com);
        EXPECT_TRUE(image);
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(image);
        Worker().UpdateSelection();
        Worker().UndoManager()->CurrentPage()->Clear();
        return image;
    }

    void DoubleClick(const TVellComponent& com)
    {
        const QPoint at = Host().mapFrom(window.get(), FormPointOfCom(com));
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
    }

    // 80 x 40, orange.
    QString WritePicture(const QString& name)
    {
        QImage picture(80, 40, QImage::Format_ARGB32);
        picture.fill(QColor(255, 140, 0));
        const QString path = folder + "/" + name;
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    TImageImportPicker::TDialogRunner Runner(std::function<int(TFrm_ImportImage&)> drive)
    {
        return [this, drive](QDialog& dialog) {
            auto* import = dynamic_cast<TFrm_ImportImage*>(&dialog);
            EXPECT_TRUE(import);
            ++dialogsShown;
            dialog.show();
            const int result = import ? drive(*import) : QDialog::Rejected;
            dialog.hide();
            return result;
        };
    }

    int dialogsShown = 0;
};

bool IsOrange(QColor c)
{
    return c.red() > 230 && c.green() > 110 && c.green() < 170 && c.blue() < 40;
}

} // namespace

TEST_F(MainWindowImageImportTest, ADoubleClickLoadsTheChosenPictureAsOneUndoStep)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    const QSizeF before(image->Width(), image->Height());
    openDialog.Answer = WritePicture("holiday photo.png");
    QImage dialogShot;
    TImageImportPicker picker(Runner([&](TFrm_ImportImage& dialog) {
        EXPECT_FALSE(dialog.OkButton()->isEnabled()) << "nothing chosen yet";
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        EXPECT_TRUE(dialog.OriginSizeBox()->isChecked());
        const TVellPlatform platform = Worker().GetPageDocumentPlatform();
        EXPECT_EQ(platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad,
                  dialog.CompressBox()->isVisible())
                << "only phone and tablet pages offer compressing";
        dialogShot = dialog.grab().toImage();
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        return dialog.result();
    }));
    DoubleClick(*image);
    ASSERT_EQ(1, dialogsShown);
    ASSERT_EQ(1, openDialog.Shown);

    // The preview showed the picture.
    int orange = 0;
    for (int y = 0; y < dialogShot.height(); y += 2)
        for (int x = 0; x < dialogShot.width(); x += 2)
            orange += IsOrange(dialogShot.pixelColor(x, y));
    EXPECT_GT(orange, 100);

    // The page holds a copy named by its content in the document's picture
    // folder, never the user's file or its name.
    EXPECT_TRUE(image->IsLoadImage());
    EXPECT_TRUE(image->URL().startsWith(TVellDocument::ImageCacheFolder()));
    EXPECT_FALSE(image->URL().contains("holiday"));
    EXPECT_EQ(QSizeF(80, 40), QSizeF(image->Width(), image->Height())) << "the picture's own size was kept";
    QApplication::processEvents();
    EXPECT_EQ(Worker().SelectionFrame()->AbsoluteRect().size().toSize(), QSize(80, 40))
            << "the selection frame follows the new size at once";

    window->ActionListUpdate();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(IsOrange(shot.pixelColor(FormPointOfCom(*image))));

    // The step puts the component's element back: find it again by its id.
    const QString id = image->ID();
    const auto current = [&] { return dynamic_cast<TVellImage*>(Worker().RootGroup()->GetComByID(id, true)); };
    ASSERT_TRUE(Worker().UndoManager()->CanUndo());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    image = current();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->URL().isEmpty());
    EXPECT_EQ(before, QSizeF(image->Width(), image->Height()));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step in all";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    image = current();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsLoadImage());
    EXPECT_EQ(QSizeF(80, 40), QSizeF(image->Width(), image->Height()));
}

// A picture loaded into a new image shows to its very edges: a new image
// has no border until the user turns one on, so no grey frame is drawn over
// the picture's outermost pixels.
TEST_F(MainWindowImageImportTest, ALoadedPictureShowsToItsEdgesWithoutAFrame)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    openDialog.Answer = WritePicture("edges.png");
    TImageImportPicker picker(Runner([&](TFrm_ImportImage& dialog) {
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        return dialog.result();
    }));
    DoubleClick(*image);
    ASSERT_TRUE(image->IsLoadImage());
    ASSERT_EQ(QSizeF(80, 40), QSizeF(image->Width(), image->Height()));
    EXPECT_FALSE(image->BorderVisible());
    // Nothing selected or hovered draws over it.
    Host().setFocus();
    QTest::keyClick(&Host(), Qt::Key_Escape);
    QTest::mouseMove(&Host(), QPoint(Host().width() - 5, Host().height() - 5));
    QApplication::processEvents();
    ASSERT_TRUE(Worker().ActiveGroup()->SelItems().isEmpty());

    const QImage shot = window->grab().toImage();
    // The window pixels the picture covers in full.
    const auto pixelOf = [&](QPointF local) {
        const QPointF at = window->mapFromGlobal(image->LocalToScreen(local));
        return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
    };
    const QPoint first = pixelOf(QPointF(0.999, 0.999)), last = pixelOf(QPointF(79.001, 39.001));
    ASSERT_EQ(QSize(79, 39), QSize(last.x() - first.x() + 1, last.y() - first.y() + 1));
    QStringList framed;
    for (int x = first.x(); x <= last.x(); ++x)
        for (int y = first.y(); y <= last.y(); ++y) {
            const bool edge = x == first.x() || x == last.x() || y == first.y() || y == last.y();
            if (edge && !IsOrange(shot.pixelColor(x, y)))
                framed << QStringLiteral("%1,%2").arg(x - first.x()).arg(y - first.y());
        }
    EXPECT_TRUE(framed.isEmpty()) << framed.size() << " edge pixels not the picture's: "
                                  << framed.mid(0, 8).join(' ').toStdString();
}

TEST_F(MainWindowImageImportTest, AFileThatIsNoPictureIsToldAndACancelChangesNothing)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    const QString element = RawText(image->XmlNode());
    const QString broken = folder + "/broken.png";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n this is not the rest of a picture");
    }
    openDialog.Answer = broken;
    TImageImportPicker picker(Runner([&](TFrm_ImportImage& dialog) {
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        EXPECT_EQ("Failed to download image.", dialog.InfoLabel()->text());
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    }));
    Host().setFocus();
    QTest::keyClick(&Host(), Qt::Key_Return);
    EXPECT_EQ(1, dialogsShown) << "Return opens the dialog too";
    EXPECT_EQ(element, RawText(image->XmlNode()));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}

// A picture the document's image folder cannot take (here a folder sits
// where its copy would go) is refused in the current language's words, and
// the component and its history stay as they were.
TEST_F(MainWindowImageImportTest, APictureThatCannotBeKeptIsToldAndChangesNothing)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    const QString element = RawText(image->XmlNode());
    QImage picture(70, 30, QImage::Format_ARGB32);
    picture.fill(QColor(120, 40, 160));
    openDialog.Answer = folder + "/blocked.png";
    ASSERT_TRUE(picture.save(openDialog.Answer, "PNG"));
    const QString copy = TVellDocument::ImageCachePath(
            TImageImportPicker::PictureKey(TestSupport::ReadAll(openDialog.Answer), QStringLiteral("png")));
    QFile::remove(copy);
    ASSERT_TRUE(QDir().mkpath(copy + "/in the way"));
    TImageImportPicker picker(Runner([&](TFrm_ImportImage& dialog) {
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        return dialog.result();
    }));
    // The sentence and its cause both come from the language file (the
    // fixture puts the English texts back afterwards).
    MessageTexts[MessageIndex(TVellMessageID::msgImageKeepFailed)] = QStringLiteral("translated, because: %s");
    MessageTexts[MessageIndex(TVellMessageID::msgImageKeepCauseFolderInTheWay)] = QStringLiteral("a folder is there");
    alerts.Messages.clear();
    DoubleClick(*image);
    QDir(copy).removeRecursively();

    ASSERT_EQ(1, dialogsShown);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.last().Text, QStringLiteral("translated, because: a folder is there"));
    EXPECT_EQ(element, RawText(image->XmlNode()));
    EXPECT_FALSE(image->IsLoadImage());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}

// Choosing a GIF also gives the component the GIF's size: one undo step
// takes back both. A GIF past the frame limit is refused with its message.
TEST_F(MainWindowImageImportTest, AChosenGifAndItsSizeAreOneUndoStepAndAnOverlongOneIsRefused)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(20);
    auto* gif = dynamic_cast<TVellGif*>(window->InsertComAtContentPoint("Gif", QPointF(420, 40)));
    ASSERT_TRUE(gif);
    TVellGroup* group = Worker().ActiveGroup();
    group->SelNone(false);
    group->AddToSelection(gif);
    Worker().UpdateSelection();
    Worker().UndoManager()->CurrentPage()->Clear();
    const QSizeF before(gif->Width(), gif->Height());
    TImageImportPicker picker;

    // Each refusal is told in the current language, not in fixed English.
    QFile oversized(folder + "/oversized.gif");
    ASSERT_TRUE(oversized.open(QIODevice::WriteOnly));
    oversized.write(QByteArray(512001, 'G'));
    oversized.close();
    const struct {
        QString File;
        TVellMessageID Message;
    } refusals[] = {
            {TestSupport::FixturePath("components/gif/frames51.gif"), TVellMessageID::msgGifMaxFrameCountHint},
            {oversized.fileName(), TVellMessageID::msgGifMaxFileSizeHint},
            {folder + "/gone.gif", TVellMessageID::msgGifLoadFileFailedHint},
    };
    for (const auto& refusal : refusals) {
        QString& text = MessageTexts[MessageIndex(refusal.Message)];
        const QString english = text;
        text = QStringLiteral("translated ") + MessageIdName(refusal.Message);
        openDialog.Answer = refusal.File;
        alerts.Messages.clear();
        DoubleClick(*gif);
        EXPECT_TRUE(gif->URL().isEmpty()) << refusal.File.toStdString();
        EXPECT_FALSE(Worker().UndoManager()->CanUndo());
        ASSERT_EQ(alerts.Messages.size(), 1) << refusal.File.toStdString();
        EXPECT_EQ(text, alerts.Messages.last().Text);
        text = english;
    }

    openDialog.Answer = TestSupport::FixturePath("components/gif/frames50.gif");
    DoubleClick(*gif);
    EXPECT_TRUE(gif->URL().startsWith(TVellDocument::ImageCacheFolder()));
    EXPECT_EQ(QSizeF(40, 30), QSizeF(gif->Width(), gif->Height()));
    const QString id = gif->ID();
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    gif = dynamic_cast<TVellGif*>(Worker().RootGroup()->GetComByID(id, true));
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->URL().isEmpty());
    EXPECT_EQ(before, QSizeF(gif->Width(), gif->Height()));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}
