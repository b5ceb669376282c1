// The icon panel when the icon packages were missing at the start and are
// back in place later: showing the icons loads them again and both pickers
// list them; a language switch afterwards gives pickers whose icons are the
// ones loaded for the new language.
#include "RealWindowFixture.h"
#include "MainWindowProbe.h"

#include "app/UMainLibraryButtonBar.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellPropConsts.h"
#include "common/TestSupport.h"
#include "model/icons/UIconManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/controls/TQXSpeedButton.h"
#include "ui/iconpanel/FrameClassicIcons.h"
#include "ui/iconpanel/FrameIconPanel.h"
#include "ui/iconpanel/FrameVectorIcons.h"
#include "ui/iconpanel/UIconZoomer.h"
#include "TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QMenu>
#include <QTest>

namespace {

// An icons folder of its own, set before the window starts and reads it:
// empty, or holding the packages of the build.
struct TIconsFolder {
    explicit TIconsFolder(bool withPackages)
    {
        SetIconsRootFolder(Root);
        if (withPackages) {
            Restore(QStringLiteral("svg"));
            Restore(QStringLiteral("wireframe"));
        }
    }
    ~TIconsFolder() { SetIconsRootFolder(QString()); }
    // Puts the packages of the build in place, as a repaired installation has them.
    void Restore(const QString& group) const
    {
        const QString from = QStringLiteral(PLV_ICONS_FOLDER) + QLatin1Char('/') + group;
        const QString to = Root + QStringLiteral("/icons/") + group;
        QDir().mkpath(to);
        for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), to + QLatin1Char('/') + file.fileName()));
    }
    QString Root = TestSupport::NewTempFolder();
};

class MainWindowIconReloadTest : protected TIconsFolder, public TRealWindowTest {
protected:
    explicit MainWindowIconReloadTest(bool withPackages = false)
        : TIconsFolder(withPackages), TRealWindowTest(QSize(1100, 700))
    {
        QCoreApplication::processEvents();
    }

    TFrame_IconPanel* Panel() const
    {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* panel = dynamic_cast<TFrame_IconPanel*>(child))
                return panel;
        return nullptr;
    }
    void ShowIcons()
    {
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtIcon), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The header's menu button, then "Classic" in its menu.
    void ChooseClassic(TFrame_IconPanel& panel)
    {
        QTest::mouseClick(panel.LibraryMenuButton(), Qt::LeftButton);
        QMenu* menu = panel.LibraryMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(panel.ClassicItem()).center());
        ASSERT_EQ(panel.LibraryType(), TVellIconLibraryType::iltClassicIcon);
    }
    // Another language, chosen in the File menu with no project open.
    void SwitchToChinese()
    {
        TLanguageManager& languages = LanguageManager();
        languages.SetChineseOffered(true);
        ASSERT_TRUE(window->CloseProject(false));
        window->SetLanguageManager(nullptr); // the menu lists what is offered now
        QAction* chinese = window->findChild<QAction*>(QStringLiteral("Mu_Language_Chinese"));
        ASSERT_NE(chinese, nullptr);
        chinese->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return languages.CurrentLocale() == TVellLanguageLocale::mslChinese; }, 30000));
    }
    // Every icon the classic picker lists is one of the load the manager holds now.
    static void ExpectIconsOfTheLastLoad(TQXListBox& classic)
    {
        ASSERT_GT(classic.count(), 10);
        for (int row = 0; row < classic.count(); ++row) {
            TVellBaseIconAsset* shown = TIconPickerBase::ItemAsset(classic.item(row));
            ASSERT_EQ(shown, GetIconManager()->FindPngAsset(shown->ID())) << "an icon of the last load";
        }
    }
    struct TEnglishAgain {
        ~TEnglishAgain()
        {
            LanguageManager().SwitchLanguage(QStringLiteral("English"));
            LanguageManager().SetChineseOffered(false);
            // The property rows keep the titles they were given until told.
            TPropMap::Refill();
        }
    };
    // Moves the pointer onto the first icon of the list: the zoomer names it.
    static QString HoverFirst(TIconPickerBase& picker, TQXListBox& list)
    {
        if (list.count() == 0)
            return QString();
        const QPoint at = list.visualItemRect(list.item(0)).center();
        QTest::mouseMove(list.viewport(), at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), list.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
        return picker.Zoomer() ? picker.Zoomer()->Text() : QString();
    }
};

TEST_F(MainWindowIconReloadTest, PackagesRestoredAfterTheStartFillBothPickersAlsoAfterALanguageSwitch)
{
    OpenFixturePage(QStringLiteral("Home"));
    ShowIcons();
    EXPECT_FALSE(GetIconManager()->IsLoadComplete()) << "no package is there";
    EXPECT_EQ(alerts.Messages.size(), 1) << "showing the icons tells why they are missing";
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->VectorIcons()->AllList()->count(), 0);

    // The packages are put back; the next look at the icons reads them.
    Restore(QStringLiteral("svg"));
    Restore(QStringLiteral("wireframe"));
    QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtCom), Qt::LeftButton);
    ShowIcons();
    EXPECT_TRUE(GetIconManager()->IsLoadComplete());
    EXPECT_EQ(alerts.Messages.size(), 1) << "nothing more to tell";
    TFrame_IconPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->VectorIcons()->AllList()->count(), 100) << "the vector picker lists the packages read now";
    EXPECT_FALSE(HoverFirst(*panel->VectorIcons(), *panel->VectorIcons()->AllList()).isEmpty());
    ChooseClassic(*panel);
    EXPECT_GT(panel->ClassicIcons()->List()->count(), 10) << "so does the classic picker";
    const QString classicName = HoverFirst(*panel->ClassicIcons(), *panel->ClassicIcons()->List());
    EXPECT_FALSE(classicName.isEmpty());

    // Another language loads the icons again; the pickers show the icons of
    // that load.
    TEnglishAgain englishAgain;
    SwitchToChinese();
    EXPECT_TRUE(GetIconManager()->IsLoadComplete());
    OpenFixturePage(QStringLiteral("Home"));
    ShowIcons();
    panel = Panel();
    ASSERT_NE(panel, nullptr);
    ChooseClassic(*panel);
    ExpectIconsOfTheLastLoad(*panel->ClassicIcons()->List());
    EXPECT_FALSE(HoverFirst(*panel->ClassicIcons(), *panel->ClassicIcons()->List()).isEmpty());
}

class MainWindowIconReadAgainTest : public MainWindowIconReloadTest {
protected:
    MainWindowIconReadAgainTest() : MainWindowIconReloadTest(true) {}
};

// The classic packages go missing after the start and are back after a
// language switch: the switch keeps the icons read at the start (their
// group could not be read again), and showing the icons reads the packages
// again, letting those go. The classic picker then lists the new ones.
TEST_F(MainWindowIconReadAgainTest, AGroupReadAgainAfterALanguageSwitchReplacesTheClassicPickersIcons)
{
    OpenFixturePage(QStringLiteral("Home"));
    ShowIcons();
    ASSERT_TRUE(GetIconManager()->IsLoadComplete());
    ChooseClassic(*Panel());
    ExpectIconsOfTheLastLoad(*Panel()->ClassicIcons()->List());

    ASSERT_TRUE(QDir(Root + QStringLiteral("/icons/wireframe")).removeRecursively());
    TEnglishAgain englishAgain;
    SwitchToChinese();
    EXPECT_FALSE(GetIconManager()->IsLoadComplete());
    Restore(QStringLiteral("wireframe"));

    OpenFixturePage(QStringLiteral("Home"));
    ShowIcons();
    EXPECT_TRUE(GetIconManager()->IsLoadComplete());
    TFrame_IconPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ChooseClassic(*panel);
    ExpectIconsOfTheLastLoad(*panel->ClassicIcons()->List());
    EXPECT_FALSE(HoverFirst(*panel->ClassicIcons(), *panel->ClassicIcons()->List()).isEmpty());
}

} // namespace
