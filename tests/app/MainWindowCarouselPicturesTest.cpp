// Choosing the pictures of an image carousel: a double click on the
// carousel of a filled page opens the pictures dialog, the add tile asks for
// files, OK puts copies of them on the page as one undo step. The dialog on
// its own: the limit of eight, the wheel, reordering by dragging, deleting.
#include "RealWindowFixture.h"

#include "ui/controls/UToast.h"
#include "platform/widgethost/TControlHost.h"
#include "model/document/UVellDocument.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/FormMultiImgSelect.h"
#include "ui/editor/UMultiImageList.h"
#include "model/history/TUndoManager.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UCustomEditComboBox.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UMultiImageStrip.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <optional>
#include <utility>

namespace {

// Several files at once, as chosen in the open dialog.
class TPickedFiles : public IFileDialogService {
public:
    TPickedFiles() { SetFileDialogService(this); }
    ~TPickedFiles() override { SetFileDialogService(nullptr); }
    QString GetOpenFileName(const QString&) override { return ProjectToOpen; }
    QStringList GetOpenFileNames(const QString&) override
    {
        ++Shown;
        return Answers.isEmpty() ? QStringList() : Answers.takeFirst();
    }
    QString GetSaveFileName(const QString&, const QString&) override { return SaveAs; }
    QList<QStringList> Answers;
    int Shown = 0;
    // The project files the save and open dialogs answer with.
    QString SaveAs;
    QString ProjectToOpen;
};

QString WritePicture(const QString& folder, const QString& name, QColor color, const char* format = "PNG")
{
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder + "/" + name;
    EXPECT_TRUE(picture.save(path, format)) << qPrintable(name);
    return path;
}

// The texts of the toasts over a window, which are then closed so that
// they take no later click.
QStringList TakeToasts(const QWidget& on)
{
    QStringList texts;
    // TToast has no meta-object of its own: find it among the widgets.
    for (QWidget* child : on.findChildren<QWidget*>())
        if (auto* toast = dynamic_cast<TToast*>(child)) {
            texts << toast->Text();
            delete toast;
        }
    return texts;
}

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

void ClickTile(TMultiImageStrip& strip, int index, std::optional<QPointF> at = std::nullopt)
{
    QTest::mouseClick(&strip, Qt::LeftButton, {}, at.value_or(strip.TileRect(index).center()).toPoint());
}

void Wheel(TMultiImageStrip& strip, int steps)
{
    for (int i = 0; i < std::abs(steps); ++i) {
        const QPointF at = strip.rect().center();
        QWheelEvent wheel(at, strip.mapToGlobal(at), {}, QPoint(0, steps > 0 ? -120 : 120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&strip, &wheel);
    }
}

// Presses on one tile, moves in steps and lets go over another.
void DragTile(TMultiImageStrip& strip, int from, int to)
{
    const QPoint start = strip.TileRect(from).center().toPoint();
    const QPoint end = strip.TileRect(to).center().toPoint();
    QTest::mousePress(&strip, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(&strip, start + (end - start) * step / 4);
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, end);
}

class MainWindowCarouselPicturesTest : public TRealWindowTest {
protected:
    MainWindowCarouselPicturesTest() : TRealWindowTest(QSize(1300, 900)) {}
    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    void DoubleClick(const TVellComponent& com)
    {
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, Host().mapFrom(window.get(), FormPointOfCom(com)));
    }
    // The names the quick-action bar's list of the selected carousel shows:
    // the line in its box, then the lines of its opened list.
    std::pair<QString, QStringList> ListedNames(const TVellComponent& carousel)
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, Host().mapFrom(window.get(), FormPointOfCom(carousel)));
        QApplication::processEvents();
        TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
        auto* list = bar ? dynamic_cast<TCustomEditComboBox*>(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asList)) : nullptr;
        EXPECT_TRUE(list && list->isVisible());
        if (!list)
            return {};
        QTest::mouseClick(list->Button(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(list->IsPopup());
        QStringList lines;
        for (int i = 0; i < list->List()->count(); ++i)
            lines << list->List()->item(i)->text();
        QTest::mouseClick(list->Button(), Qt::LeftButton);
        QApplication::processEvents();
        return {list->Edit()->text(), lines};
    }
    TPickedFiles picks;
};

// The pictures the dialog holds, in the order its tiles show them.
QStringList TilePaths(const TForm_MultiImgSelected& dialog)
{
    QStringList paths;
    for (int i = 0; i < dialog.List().Count(); ++i)
        paths << dialog.List().Tile(i).Path;
    return paths;
}

} // namespace

TEST_F(MainWindowCarouselPicturesTest, ADoubleClickTakesTheChosenPicturesAsOneUndoStep)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(30);
    auto* carousel = dynamic_cast<TVellImageCarousel*>(window->InsertComAtContentPoint("ImageCarousel", {420, 20}));
    ASSERT_TRUE(carousel);
    TVellGroup* group = Worker().ActiveGroup();
    group->SelNone(false);
    group->AddToSelection(carousel);
    Worker().UpdateSelection();
    Worker().UndoManager()->CurrentPage()->Clear();

    // A PNG, a JPEG under an upper-case extension, a text file named like a
    // picture and a JPEG named ".jpeg": the text file alone is refused.
    QFile notes(folder + "/notes.png");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    notes.close();
    picks.Answers << QStringList{WritePicture(folder, "red holiday.png", Qt::red),
                                 WritePicture(folder, "green.JPG", Qt::green, "JPG"), notes.fileName(),
                                 WritePicture(folder, "blue.jpeg", Qt::blue, "JPG")};
    int shown = 0;
    QList<QColor> tileColours;
    QStringList toasts;
    TImageImportPicker picker([&](QDialog& dialog) {
        auto* form = dynamic_cast<TForm_MultiImgSelected*>(&dialog);
        EXPECT_TRUE(form);
        if (!form)
            return int(QDialog::Rejected);
        ++shown;
        form->show();
        TMultiImageStrip& strip = *form->Strip();
        EXPECT_EQ(form->List().Count(), 0);
        ClickTile(strip, 0);
        toasts = TakeToasts(*form);
        const QImage shot = strip.grab().toImage();
        for (int i = 0; i < form->List().Count(); ++i)
            tileColours << shot.pixelColor(strip.TileRect(i).center().toPoint() + QPoint(0, 20));
        QTest::mouseClick(form->ButtonOK(), Qt::LeftButton);
        return form->result();
    });
    const QPoint at = window->WorkScrollArea()->Host()->mapFrom(window.get(), FormPointOfCom(*carousel));
    QTest::mouseDClick(window->WorkScrollArea()->Host(), Qt::LeftButton, {}, at);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(toasts, QStringList{"Failed to load the image. notes.png"});

    // The tiles showed the three pictures in the order chosen.
    ASSERT_EQ(tileColours.size(), 3);
    EXPECT_TRUE(Near(tileColours[0], Qt::red));
    EXPECT_TRUE(Near(tileColours[1], Qt::green));
    EXPECT_TRUE(Near(tileColours[2], Qt::blue));

    // The carousel holds copies in the document's picture folder, never the
    // user's files, and shows the last one chosen.
    const QStringList images = carousel->ImageList();
    ASSERT_EQ(images.size(), 3);
    for (const QString& image : images) {
        EXPECT_TRUE(image.startsWith(TVellDocument::ImageCacheFolder())) << qPrintable(image);
        EXPECT_FALSE(image.contains("holiday") || image.contains(folder));
    }
    EXPECT_EQ(carousel->SelectedIndex(), 2);
    window->ActionListUpdate();
    EXPECT_TRUE(Near(window->grab().toImage().pixelColor(FormPointOfCom(*carousel)), Qt::blue));

    // One step takes it all back.
    const QString id = carousel->ID();
    ASSERT_TRUE(Worker().UndoManager()->CanUndo());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    carousel = dynamic_cast<TVellImageCarousel*>(Worker().RootGroup()->GetComByID(id, true));
    ASSERT_TRUE(carousel);
    EXPECT_TRUE(carousel->ImageList().isEmpty());
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step in all";
}

TEST_F(MainWindowCarouselPicturesTest, TheDialogKeepsEightPicturesInTheOrderTheUserDrags)
{
    QStringList held;
    for (int i = 0; i < 6; ++i)
        held << WritePicture(folder, QString("held%1.png").arg(i), QColor(40 * i, 100, 100));
    TForm_MultiImgSelected dialog;
    dialog.SetImages(held, 0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    TMultiImageStrip& strip = *dialog.Strip();
    EXPECT_EQ(strip.TileSize(), (840 - 60) / 5);

    // Six held and four chosen: two are taken, the limit is told, and the
    // last picture is marked. The wheel brings the add tile into view.
    QStringList chosen;
    for (int i = 0; i < 4; ++i)
        chosen << WritePicture(folder, QString("new%1.png").arg(i), Qt::yellow);
    picks.Answers << chosen;
    Wheel(strip, 5);
    EXPECT_EQ(strip.FirstVisible(), 2) << "no further than the add tile";
    ClickTile(strip, 6);
    ASSERT_EQ(dialog.List().Count(), 8);
    EXPECT_EQ(dialog.ItemIndex(), 7);
    EXPECT_EQ(TilePaths(dialog).mid(6), chosen.mid(0, 2));
    EXPECT_EQ(TakeToasts(dialog), QStringList{"You can only add up to 8 images at a time."});
    // The add tile of a full list tells the limit without asking for files.
    Wheel(strip, 5);
    ClickTile(strip, 8);
    EXPECT_EQ(picks.Shown, 1);
    EXPECT_EQ(TakeToasts(dialog), QStringList{"You can only add up to 8 images at a time."});

    // Dragging the first picture onto the third: the order and the mark
    // follow it; a drag onto the add tile is refused.
    Wheel(strip, -5);
    ASSERT_EQ(strip.FirstVisible(), 0);
    DragTile(strip, 0, 2);
    EXPECT_EQ(TilePaths(dialog).mid(0, 3), (QStringList{held[1], held[2], held[0]}));
    EXPECT_EQ(dialog.ItemIndex(), 2);
    Wheel(strip, 5);
    const QStringList before = TilePaths(dialog);
    DragTile(strip, 7, 8);
    EXPECT_EQ(TilePaths(dialog), before);

    // Deleting the marked last picture marks the new last one; the Delete
    // key removes the selected picture.
    ClickTile(strip, 7);
    ASSERT_EQ(dialog.ItemIndex(), 7);
    ClickTile(strip, 7, strip.DeleteButtonRect(7).center());
    EXPECT_EQ(dialog.List().Count(), 7);
    EXPECT_EQ(dialog.ItemIndex(), 6);
    EXPECT_EQ(TilePaths(dialog).last(), chosen[0]);
    ClickTile(strip, 3);
    QTest::keyClick(&strip, Qt::Key_Delete);
    EXPECT_EQ(dialog.List().Count(), 6);
    EXPECT_FALSE(TilePaths(dialog).contains(before[3]));
}

// The pictures are kept under names made from their content; the carousel
// still names each by the file the user chose, through a second choice that
// reorders and adds, and in the project read back.
TEST_F(MainWindowCarouselPicturesTest, TheCarouselNamesItsPicturesByTheFilesTheUserChose)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    FillMixedPage(30);
    auto* carousel = dynamic_cast<TVellImageCarousel*>(window->InsertComAtContentPoint("ImageCarousel", {420, 20}));
    ASSERT_TRUE(carousel);
    const QString id = carousel->ID();
    const QString pageID = Worker().CurrentPage()->ID();

    // Each run of the dialog: the drags asked for, a click on the add tile
    // when files are to be chosen, then OK.
    std::optional<std::pair<int, int>> reorder;
    TImageImportPicker picker([&](QDialog& dialog) {
        auto* form = dynamic_cast<TForm_MultiImgSelected*>(&dialog);
        EXPECT_TRUE(form);
        if (!form)
            return int(QDialog::Rejected);
        form->show();
        TMultiImageStrip& strip = *form->Strip();
        if (reorder)
            DragTile(strip, reorder->first, reorder->second);
        if (!picks.Answers.isEmpty())
            ClickTile(strip, form->List().Count());
        QTest::mouseClick(form->ButtonOK(), Qt::LeftButton);
        return form->result();
    });

    picks.Answers << QStringList{WritePicture(folder, "red holiday.png", Qt::red),
                                 WritePicture(folder, "green.JPG", Qt::green, "JPG")};
    Worker().RootGroup()->SelOneItem(carousel);
    DoubleClick(*carousel);
    ASSERT_EQ(carousel->ImageList().size(), 2);
    ASSERT_NE(QFileInfo(carousel->ImageList()[0]).fileName(), "red holiday.png") << "kept under its own name";
    EXPECT_EQ(ListedNames(*carousel), std::make_pair(QString("green.JPG"), QStringList{"red holiday.png", "green.JPG"}));

    // The second picture dragged before the first and a third one added:
    // every name goes with its picture.
    reorder = std::make_pair(1, 0);
    picks.Answers << QStringList{WritePicture(folder, "blue.png", Qt::blue)};
    DoubleClick(*carousel);
    ASSERT_EQ(carousel->ImageList().size(), 3);
    const std::pair<QString, QStringList> chosen{"blue.png", {"green.JPG", "red holiday.png", "blue.png"}};
    EXPECT_EQ(ListedNames(*carousel), chosen);

    picks.SaveAs = folder + "/Carousel";
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString file = folder + "/Carousel.vd";
    ASSERT_TRUE(QFileInfo::exists(file));
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    ASSERT_EQ(window->PageWorker(), nullptr);
    picks.ProjectToOpen = file;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(Tree(), nullptr);
    TVellPage* page = window->ProjectManager()->Document()->FindPageByID(pageID);
    ASSERT_NE(page, nullptr);
    Tree()->OpenPage(page);
    carousel = dynamic_cast<TVellImageCarousel*>(Worker().RootGroup()->GetComByID(id, true));
    ASSERT_TRUE(carousel);
    EXPECT_EQ(ListedNames(*carousel).second, chosen.second);
}

// The add tile shows whole in the dialog opened from the carousel: first
// alone, then after five pictures were added (the row scrolls to it). The
// plus sign and the tile's fill under it are seen in the dialog's picture.
TEST_F(MainWindowCarouselPicturesTest, TheAddTileShowsWholeBeforeAndAfterPicturesAreAdded)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    auto* carousel = dynamic_cast<TVellImageCarousel*>(window->InsertComAtContentPoint("ImageCarousel", {40, 20}));
    ASSERT_TRUE(carousel);
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << WritePicture(folder, QString("shot%1.png").arg(i), QColor(200, 40 * i, 90));
    picks.Answers << five;

    // Where the add tile shows, in the dialog: it must lie inside the row,
    // the row inside what the dialog shows, and the plus be drawn there.
    auto checkAddTile = [](TForm_MultiImgSelected& form, const char* when) {
        SCOPED_TRACE(when);
        TMultiImageStrip& strip = *form.Strip();
        const QRect tile = strip.TileRect(form.List().Count()).toAlignedRect();
        EXPECT_TRUE(strip.rect().contains(tile)) << "tile " << tile.y() << "+" << tile.height() << " in a row of "
                                                 << strip.height();
        EXPECT_EQ(strip.visibleRegion().boundingRect(), strip.rect()) << "the row is seen whole";
        const QImage shot = form.grab().toImage();
        const QPoint lowerArm = strip.mapTo(&form, tile.center() + QPoint(0, tile.height() / 4 - 3));
        EXPECT_EQ(shot.pixelColor(lowerArm).name(), "#b9b9b9");
        const QPoint fillBelow = strip.mapTo(&form, QPoint(tile.center().x(), tile.bottom() - 8));
        EXPECT_EQ(shot.pixelColor(fillBelow).name(), "#f3f3f3");
    };
    int shown = 0;
    TImageImportPicker picker([&](QDialog& dialog) {
        auto* form = dynamic_cast<TForm_MultiImgSelected*>(&dialog);
        EXPECT_TRUE(form);
        if (!form)
            return int(QDialog::Rejected);
        ++shown;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        checkAddTile(*form, "no picture yet");
        ClickTile(*form->Strip(), 0);
        EXPECT_EQ(form->List().Count(), 5);
        EXPECT_GT(form->Strip()->FirstVisible(), 0) << "the row scrolled to the add tile";
        checkAddTile(*form, "five pictures");
        QTest::mouseClick(form->ButtonOK(), Qt::LeftButton);
        return form->result();
    });
    const QPoint at = window->WorkScrollArea()->Host()->mapFrom(window.get(), FormPointOfCom(*carousel));
    QTest::mouseDClick(window->WorkScrollArea()->Host(), Qt::LeftButton, {}, at);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(carousel->ImageList().size(), 5);
}
