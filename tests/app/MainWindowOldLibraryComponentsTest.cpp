// Components of libraries that older versions made keep the properties
// they were saved with when the user puts them on a page: a package of
// screens ("LtTemplete", a page of version 4.5) and a package of components
// (no version at all), both with the properties in the older grouped
// layout. Placed through the real main window of a signed-in user, by a
// double click on the cell and by a drop on the canvas.
#include "ProgramWindowFixture.h"
#include "MainWindowProbe.h"

#include "app/UMainLibraryButtonBar.h"
#include "app/UMainUserLibs.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/document/UZipFileEx.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/userlibs/FrameUserLibs.h"

#include <QApplication>
#include <QDrag>

namespace {

// A blue button reading "Pay now" in white, as older versions stored it.
const char* const OldLibButtonXml = R"(<control controlID="B1" controlTypeID="Button" caption="Pay" x="0" y="0" w="120" h="40"
    zOrder="0" isShow="True" locked="False" sizeLocked="False">
  <controlProperties>
    <basic isAutoSize="False" status="MsEnabled" opacity="1" isCommentCom="False" canMove="True" alias=""
           borderVisible="False" borderColor="4282664004" color="4278190335"/>
    <textSet textColor="4294967295" textSize="14"><text>Pay+now</text></textSet>
  </controlProperties>
</control>)";

struct TOldLibPackage {
    const char* Name;
    QByteArray Property;
    QByteArray Item;
};

const TOldLibPackage OldLibPackages[] = {
    {"Screens.vkb", "LibType=LtTemplete",
     QByteArray(R"(<template name="Checkout"><vellup version="4.5" platform="MtMobile"><controls>)") + OldLibButtonXml +
         "</controls></vellup></template>"},
    {"Buttons.vkb", "Version=2\r\nLibType=LtCustomCom\r\n",
     QByteArray(R"(<ComponentLib name="Checkout">)") + OldLibButtonXml + "</ComponentLib>"},
};

void WriteOldLibPackage(const QString& fileName, const TOldLibPackage& package)
{
    TZipFileEx zip;
    zip.Open(fileName, TZipMode::zmWrite);
    zip.Add(package.Property, QStringLiteral("vellup.property"));
    zip.Add(package.Item, QStringLiteral("C-1.xml"));
    zip.Close();
}

class MainWindowOldLibraryComponents : public TProgramWindowTest {
protected:
    // The "My libraries" panel of the window.
    TFrame_UserLibs* UserLibsPanel() const
    {
        auto* libs = dynamic_cast<TMainUserLibs*>(window->findChild<QObject*>(QStringLiteral("MainUserLibs")));
        return libs ? libs->Panel() : nullptr;
    }
    MainWindowOldLibraryComponents() : TProgramWindowTest(QSize(1200, 800))
    {
        window->DoCreateNewProject(TVellProjectParams(), false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }
    ~MainWindowOldLibraryComponents() override { GetUserLibManager().Clear(); }

    TVellRootGroup& Root() const { return *window->PageWorker()->RootGroup(); }

    // The package imported into the user's libraries, the panel open on it.
    TQXListBox* ShowImported(const TOldLibPackage& package)
    {
        const QString file = TestSupport::NewTempFolder() + QLatin1Char('/') + QLatin1String(package.Name);
        WriteOldLibPackage(file, package);
        QString error;
        TVellUserLib* lib = GetUserLibManager().Group().ImportLib(file, error);
        EXPECT_NE(lib, nullptr) << qPrintable(error);
        if (!lib)
            return nullptr;
        GetUserLibManager().BuildLibrary(true, lib->Info.ID);
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtUserLibs), Qt::LeftButton);
        QApplication::processEvents();
        auto* panel = UserLibsPanel();
        return panel ? panel->CurrentListBox() : nullptr;
    }

    // The component the placement made, with the properties it was saved with.
    void ExpectTheOldButton(const QString& shot)
    {
        const QList<TVellComponent*> made = Root().SelItems();
        ASSERT_EQ(made.size(), 1);
        auto* button = dynamic_cast<TVellTextComponent*>(made[0]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->TypeID(), QStringLiteral("Button"));
        EXPECT_EQ(button->Text(), QStringLiteral("Pay now"));
        EXPECT_EQ(button->Size(), QSizeF(120, 40));
        Root().SelNone(false);
        QApplication::processEvents();
        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QImage canvas = viewport->grab().toImage();
        TestSupport::SaveImageForReview(canvas, shot);
        const QRect area(viewport->mapFromGlobal(button->LocalToScreen(QPointF(0, 0))).toPoint(), QSize(120, 40));
        EXPECT_GT(TestSupport::MatchingCount(canvas, area, [](QRgb c) { return qBlue(c) > 220 && qRed(c) < 40 && qGreen(c) < 40; }),
                  120 * 40 / 2)
            << "the canvas shows it blue";
    }
};

} // namespace

TEST_F(MainWindowOldLibraryComponents, APlacedComponentKeepsTheOldPropertiesByDoubleClickAndByDrop)
{
    for (const TOldLibPackage& package : OldLibPackages) {
        SCOPED_TRACE(package.Name);
        TQXListBox* list = ShowImported(package);
        ASSERT_TRUE(list && list->count() == 1);
        const QPoint cell = list->visualItemRect(list->item(0)).center();

        const int before = int(Root().Items().size());
        // A real double click: a click, then the second press that the
    // system reports as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
        QApplication::processEvents();
        ASSERT_EQ(int(Root().Items().size()), before + 1) << "placed by the double click";
        ExpectTheOldButton(QStringLiteral("old_library_component_double_click"));

        QWidget* viewport = window->WorkScrollArea()->viewport();
        const QPoint dropAt = viewport->mapFromGlobal(Root().LocalToScreen(QPointF(20, 300))).toPoint();
        list->SetDragRunner([&](QDrag& drag) {
            QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &enter);
            QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &drop);
        });
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseMove(list->viewport(), cell + QPoint(12, 12));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell + QPoint(12, 12));
        ASSERT_EQ(int(Root().Items().size()), before + 2) << "placed by the drop";
        ExpectTheOldButton(QStringLiteral("old_library_component_drop"));
    }
}
