// The commands on the selected component and the page, through the real
// window: Ctrl+M edits a component's remark, a picture fits its width,
// height or own size, "Import image..." fills a cover flow, the rotate
// button turns a blank phone page and refuses one with components, and
// the shortcut list shows every row with the window's keys, and "/" goes
// to the page search. Each change is one undo step.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"

#include "app/UMainPageCommands.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UVellLanguage.h"
#include "base/web/UURLHelper.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/document/UVellPageDocument.h"
#include "model/history/TUndoManager.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/FormImportImage.h"
#include "ui/editor/TComponentCommandBase.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UPageRotateButton.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/FrameProjectPanel.h"
#include "app/UMainLibraryButtonBar.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/helpviews/FormShortCuts.h"
#include "ui/helpviews/FormVellWechat.h"
#include "ui/helpviews/UShortCutList.h"
#include "ui/controls/QxAction.h"
#include "model/history/TUndoPage.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

namespace {


class MainWindowPageCommandsTest : public TKindPageWindowTest {
protected:
    explicit MainWindowPageCommandsTest(TVellPlatform platform = TVellPlatform::MtDesktop,
                                        QSize pageSize = QSize(900, 700))
        : TKindPageWindowTest(QSize(1400, 1000), pageSize, platform)
    {
    }

    QWidget& Host() const { return *window->WorkScrollArea()->Host(); }
    TUndoManager& History() const { return *Worker().UndoManager(); }

    // A press on the component where the user sees it.
    void Click(const TVellComponent& com)
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, Host().mapFrom(window.get(), FormPointOfCom(com)));
        QApplication::processEvents();
        window->ActionListUpdate();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window.get(), key, modifiers);
        QApplication::processEvents();
        window->ActionListUpdate();
    }
    void Undo()
    {
        ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        window->ActionListUpdate();
    }
    TVellComponent* Find(const QString& id) const { return Root().GetComByID(id, true); }
    // Opens the menu bar's Help menu and clicks the named entry; the entry,
    // null when the menu does not show it.
    QAction* ClickHelpEntry(const QString& name)
    {
        auto* help = window->findChild<QMenu*>(QStringLiteral("Mu_Help"));
        QAction* entry = nullptr;
        for (QAction* each : help->actions())
            if (each->objectName() == name && each->isVisible())
                entry = each;
        if (!entry)
            return nullptr;
        help->popup(window->mapToGlobal(QPoint(100, 40)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(entry).center());
        EXPECT_TRUE(QTest::qWaitFor([help] { return !help->isVisible(); }, 30000)) << "the click closes the menu";
        QApplication::processEvents();
        return entry;
    }

    // An image of the mixed page showing a single-coloured 80 x 60 picture.
    TVellImage* PictureOnPage()
    {
        FillMixedPage(20);
        auto* image = dynamic_cast<TVellImage*>(Drop("Image", QPointF(440, 150)));
        QImage picture(80, 60, QImage::Format_ARGB32);
        picture.fill(QColor(0, 90, 200));
        const QString path = folder + QStringLiteral("/blue.png");
        picture.save(path);
        image->SetURL(path);
        image->SetBounds(440, 150, 200, 100);
        History().CurrentPage()->Clear();
        return image;
    }
};

class MainWindowPhonePageCommandsTest : public MainWindowPageCommandsTest {
protected:
    MainWindowPhonePageCommandsTest() : MainWindowPageCommandsTest(TVellPlatform::MtMobile, QSize(375, 667)) {}

    void ClickRotate()
    {
        TPageRotateButton& button = *Worker().RotateButton();
        ASSERT_TRUE(button.Visible());
        const QPointF screen = button.LocalToScreen(button.LocalRect().center());
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, Host().mapFromGlobal(screen.toPoint()));
        QApplication::processEvents();
        window->ActionListUpdate();
    }
    QSizeF PageSize() const { return Worker().GetContentSize(); }
};

bool IsBlue(QColor c)
{
    return c.blue() > 170 && c.red() < 40 && c.green() > 60 && c.green() < 120;
}

} // namespace

TEST_F(MainWindowPageCommandsTest, CtrlMSetsTheRemarkAndOneUndoTakesItAway)
{
    const QList<TVellComponent*> coms = FillMixedPage(20);
    TVellComponent* button = coms.first();
    const QString id = button->ID();
    History().CurrentPage()->Clear();
    Click(*button);
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{button});
    ASSERT_TRUE(window->Action("Act_Remark")->isEnabled());

    alerts.InputAnswers.push_back({mrOk, QStringLiteral("Sends the order.\nThen the receipt page.")});
    Key(Qt::Key_M);
    ASSERT_EQ(alerts.Inputs.size(), 1);
    EXPECT_TRUE(alerts.Inputs.first().IsMultiLine);
    EXPECT_TRUE(alerts.Inputs.first().Text.isEmpty()) << "the box starts with the current remark";
    EXPECT_EQ(Find(id)->RemarkText(), QStringLiteral("Sends the order.\nThen the receipt page."));

    // The box opens on the remark there is; Cancel keeps it.
    alerts.InputAnswers.push_back({mrCancel, QStringLiteral("thrown away")});
    Key(Qt::Key_M);
    ASSERT_EQ(alerts.Inputs.size(), 2);
    EXPECT_EQ(alerts.Inputs.last().Text, QStringLiteral("Sends the order.\nThen the receipt page."));
    EXPECT_EQ(Find(id)->RemarkText(), QStringLiteral("Sends the order.\nThen the receipt page."));

    Undo();
    EXPECT_TRUE(Find(id)->RemarkText().isEmpty());
    EXPECT_FALSE(History().CanUndo()) << "one step in all";
}

TEST_F(MainWindowPageCommandsTest, ARemarkIsKeptAsTypedUpToTheBoxLimit)
{
    const QList<TVellComponent*> coms = FillMixedPage(10);
    TVellComponent* com = coms.at(1);
    const QString id = com->ID();
    const int bound = TMainPageCommands::MaxRemarkLength();
    const struct {
        const char* Name;
        QString Typed;
        QString Kept;
    } cases[] = {
            {"long", QString(100000, QLatin1Char('w')), QString(bound, QLatin1Char('w'))},
            {"control characters", QStringLiteral("a\x01" "b\tc\x1f" "d\r\ne"), QStringLiteral("a\x01" "b\tc\x1f" "d\r\ne")},
    };
    Click(*com);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        alerts.InputAnswers.push_back({mrOk, each.Typed});
        Key(Qt::Key_M);
        EXPECT_EQ(Find(id)->RemarkText(), each.Kept);
    }
    // The page file keeps what was stored.
    const QString xml = TComponentCommandBase::ComElementXml(*Find(id));
    EXPECT_FALSE(xml.contains(QChar(1))) << "no raw control character in the file";
    EXPECT_TRUE(xml.contains(QStringLiteral("a%01b"))) << "escaped, not lost";
}

TEST_F(MainWindowPageCommandsTest, TheRemarkBoxAsksOnlyForOneComponent)
{
    const QList<TVellComponent*> coms = FillMixedPage(10);
    History().CurrentPage()->Clear();
    Root().SelNone(false);
    Root().AddComToSelItems(coms.at(0));
    Root().AddComToSelItems(coms.at(1));
    Worker().UpdateSelection();
    window->ActionListUpdate();
    // Off in the menus too, with the picture fits, which also act on one.
    for (const char* name : {"Act_Remark", "Act_ImageComFitToWidth", "Act_ImageComFitToHeight", "Act_ImageComFitToActualSize"})
        EXPECT_FALSE(window->Action(QString::fromLatin1(name))->isEnabled()) << name;
    Key(Qt::Key_M);
    EXPECT_TRUE(alerts.Inputs.isEmpty());
    EXPECT_FALSE(History().CanUndo());
}

// The component menu of two leaves "Remark" out, but only that menu: once
// one component is selected again, the Edit menu offers it and Ctrl+M opens
// the box.
TEST_F(MainWindowPageCommandsTest, TheMenuOfSeveralLeavesTheRemarkKeyAlive)
{
    const QList<TVellComponent*> coms = FillMixedPage(10);
    const QString id = coms.at(0)->ID();
    Click(*coms.at(0));
    QTest::mouseClick(&Host(), Qt::LeftButton, Qt::ShiftModifier, Host().mapFrom(window.get(), FormPointOfCom(*coms.at(1))));
    QApplication::processEvents();
    ASSERT_EQ(Root().SelItems().size(), 2);
    QAction* remark = window->Action(QStringLiteral("Act_Remark"));
    QStringList shown;
    bool offered = true;
    window->SetPopupRunner([&](QMenu& menu, const QPoint&) {
        shown << menu.objectName();
        offered = remark->isVisible();
    });
    // The menu key over the canvas: Qt hands the focused canvas a menu
    // event (a right press would first pick one of the two).
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const QPoint at = viewport->mapFrom(window.get(), FormPointOfCom(*coms.at(1)));
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    ASSERT_EQ(shown, QStringList({"Pop_coms"}));
    EXPECT_FALSE(offered) << "one remark box cannot serve two components";

    Key(Qt::Key_Escape, Qt::NoModifier);
    Click(*coms.at(0));
    ASSERT_EQ(Root().SelItems().size(), 1);
    EXPECT_TRUE(remark->isVisible()) << "the Edit menu offers it again";
    EXPECT_TRUE(remark->isEnabled());
    alerts.InputAnswers.push_back({mrOk, QStringLiteral("Checked by the team.")});
    Key(Qt::Key_M);
    EXPECT_EQ(alerts.Inputs.size(), 1) << "Ctrl+M opens the box";
    EXPECT_EQ(Find(id)->RemarkText(), QStringLiteral("Checked by the team."));
}

TEST_F(MainWindowPageCommandsTest, FittingAPictureIsOneStepAndShowsOnTheCanvas)
{
    TVellImage* image = PictureOnPage();
    const QString id = image->ID();
    Click(*image);
    // The component menu offers the fit for a picture that shows.
    QMenu* fitMenu = window->findChild<QMenu*>(QStringLiteral("Pop_coms"))->findChild<QMenu*>(QStringLiteral("Mu_Sp_ImageComFit"));
    ASSERT_TRUE(fitMenu);
    Q_EMIT window->findChild<QMenu*>(QStringLiteral("Pop_coms"))->aboutToShow();
    EXPECT_TRUE(fitMenu->menuAction()->isVisible());
    EXPECT_TRUE(fitMenu->isEnabled());
    EXPECT_TRUE(window->Action("Act_ImageComInsertPicture")->isVisible());

    const struct {
        const char* Action;
        QRectF Fitted;
    } cases[] = {
            {"Act_ImageComFitToWidth", QRectF(440, 150, 200, 150)},
            {"Act_ImageComFitToHeight", QRectF(440, 150, 133.333f, 100)},
            {"Act_ImageComFitToActualSize", QRectF(440, 150, 80, 60)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Action);
        window->Action(QString::fromLatin1(each.Action))->trigger();
        auto* fitted = dynamic_cast<TVellImage*>(Find(id));
        ASSERT_TRUE(fitted);
        EXPECT_NEAR(fitted->Width(), each.Fitted.width(), 0.01);
        EXPECT_NEAR(fitted->Height(), each.Fitted.height(), 0.01);
        EXPECT_EQ(fitted->Position(), each.Fitted.topLeft());
        Undo();
        fitted = dynamic_cast<TVellImage*>(Find(id));
        ASSERT_TRUE(fitted);
        EXPECT_EQ(fitted->BoundsRect(), QRectF(440, 150, 200, 100));
        EXPECT_FALSE(History().CanUndo()) << "the fit was one step";
    }

    // On the canvas: fitted to its width, the picture reaches 50 pixels
    // further down than before.
    window->Action("Act_ImageComFitToWidth")->trigger();
    auto* fitted = dynamic_cast<TVellImage*>(Find(id));
    Host().setFocus();
    QTest::keyClick(&Host(), Qt::Key_Escape);
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(IsBlue(shot.pixelColor(FormPointOfCom(*fitted, QPointF(100, 130)))));
    EXPECT_TRUE(IsBlue(shot.pixelColor(FormPointOfCom(*fitted, QPointF(5, 145)))));
}

TEST_F(MainWindowPageCommandsTest, ImportImageFillsACoverFlowAsOneStep)
{
    FillMixedPage(10);
    auto* flow = dynamic_cast<TVellCoverFlow*>(Drop("CoverFlow", QPointF(420, 300)));
    ASSERT_TRUE(flow);
    const QString id = flow->ID();
    History().CurrentPage()->Clear();
    QImage picture(120, 90, QImage::Format_ARGB32);
    picture.fill(QColor(0, 90, 200));
    openDialog.Answer = folder + QStringLiteral("/cover.png");
    ASSERT_TRUE(picture.save(openDialog.Answer));
    int shown = 0;
    TImageImportPicker picker([&](QDialog& dialog) {
        auto* import = dynamic_cast<TFrm_ImportImage*>(&dialog);
        EXPECT_TRUE(import);
        ++shown;
        if (!import)
            return int(QDialog::Rejected);
        dialog.show();
        QTest::mouseClick(import->BrowseButton(), Qt::LeftButton);
        QTest::mouseClick(import->OkButton(), Qt::LeftButton);
        dialog.hide();
        return dialog.result();
    });
    Click(*flow);
    Q_EMIT window->findChild<QMenu*>(QStringLiteral("Pop_coms"))->aboutToShow();
    QAction* insert = window->Action("Act_ImageComInsertPicture");
    ASSERT_TRUE(insert->isVisible());
    ASSERT_TRUE(insert->isEnabled());
    insert->trigger();
    EXPECT_EQ(shown, 1);
    flow = dynamic_cast<TVellCoverFlow*>(Find(id));
    ASSERT_TRUE(flow);
    EXPECT_FALSE(flow->Picture().isNull());
    QApplication::processEvents();
    // The front slot in the middle shows the picture.
    EXPECT_TRUE(IsBlue(window->grab().toImage().pixelColor(FormPointOfCom(*flow))));

    Undo();
    flow = dynamic_cast<TVellCoverFlow*>(Find(id));
    ASSERT_TRUE(flow);
    EXPECT_TRUE(flow->URL().isEmpty());
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(MainWindowPhonePageCommandsTest, TheRotateButtonTurnsABlankPageAndRefusesOneWithComponents)
{
    const QSizeF portrait = PageSize();
    ASSERT_LT(portrait.width(), portrait.height());
    ClickRotate();
    EXPECT_TRUE(alerts.Messages.isEmpty());
    EXPECT_EQ(Worker().ScreenOrientation(), TVellScreenOrientation::MoLandscape);
    EXPECT_EQ(PageSize(), portrait.transposed());
    // The status bar names the turned size, and the device's again after undo.
    const auto status = [&] { return window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text(); };
    const auto sizeText = [](QSizeF size) { return QStringLiteral("[ %1 × %2 ]").arg(size.width()).arg(size.height()); };
    EXPECT_TRUE(status().endsWith(sizeText(portrait.transposed()))) << status().toStdString();
    Undo();
    EXPECT_EQ(Worker().ScreenOrientation(), TVellScreenOrientation::MoPortrait);
    EXPECT_EQ(PageSize(), portrait);
    EXPECT_TRUE(status().endsWith(sizeText(portrait))) << status().toStdString();

    // With a component the page stays as it is, and says why.
    Drop("Button", QPointF(20, 40));
    History().CurrentPage()->Clear();
    ClickRotate();
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages.first().Text,
              QStringLiteral("Oops! Please make sure this is a blank page before rotating it to landscape."));
    EXPECT_EQ(Worker().ScreenOrientation(), TVellScreenOrientation::MoPortrait);
    EXPECT_EQ(PageSize(), portrait);
    EXPECT_FALSE(History().CanUndo()) << "nothing recorded";
}

// The shortcut list opened from the Help menu: every row
// in its order, the ways that are no command (the page tree's keys, dragging
// and scrolling the working area) among them, and each command's keys as
// its action holds them, so a changed key shows in the list.
TEST_F(MainWindowPageCommandsTest, TheShortcutListShowsEveryRowWithTheActionsKeys)
{
    QList<std::pair<QString, QString>> rows;
    QImage shot;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* list = dynamic_cast<TFrm_ShortCuts*>(&dialog);
        EXPECT_TRUE(list);
        if (!list)
            return int(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        rows.clear();
        for (int i = 0; i < list->Grid()->rowCount(); ++i)
            rows.append({list->Grid()->item(i, 0)->text(), list->Grid()->item(i, 1)->text()});
        shot = dialog.grab().toImage();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    });
    ASSERT_TRUE(ClickHelpEntry(QStringLiteral("Act_shortCuts")));
    ASSERT_EQ(rows.size(), 64);
    EXPECT_EQ(rows.first(), std::pair(QStringLiteral("New project"), QStringLiteral("Ctrl + Shift + N")));
    EXPECT_EQ(rows.last(), std::pair(QStringLiteral("View keyboard shortcuts"), QStringLiteral("Ctrl + F1")));
    const auto keysOf = [&](const QString& name) {
        for (const auto& row : rows)
            if (row.first == name)
                return row.second;
        return QStringLiteral("<missing>");
    };
    const struct {
        const char* Name;
        const char* Keys;
    } expected[] = {
            {"Save", "Ctrl + S"},
            {"Clone", "Ctrl + D / Alt + Mouse drag"},
            {"Nudge component", "Up / Down / Left / Right"},
            {"Increase font size", "Ctrl + ]"},
            {"Run", "F5"},
            {"Cloud sync", "Ctrl + F5"},
            {"New page", "Ctrl + Enter"},
            {"Rename page", "F2"},
            {"Drag working area", "Space + Mouse drag / Middle mouse drag"},
            {"Horizontally scroll working area", "Shift + Mouse wheel"},
            {"Sending focus to search box", "/"},
    };
    for (const auto& each : expected)
        EXPECT_EQ(keysOf(QString::fromUtf8(each.Name)), QString::fromUtf8(each.Keys)) << each.Name;
    for (const auto& row : rows)
        EXPECT_FALSE(row.second.isEmpty()) << row.first.toStdString() << ": every way it names has its key";
    // Kept for a person to look at beside the other dialogs.
    TestSupport::SaveImageForReview(shot, QStringLiteral("shortcut_list"));

    // The keys come from the actions: one changed shows at the next opening.
    auto* save = dynamic_cast<TAcrossAction*>(window->Action(QStringLiteral("Act_ProjectSave")));
    ASSERT_TRUE(save);
    const QKeySequence saved = save->WinShortCut();
    save->SetWinShortCut(QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
    rows.clear();
    ASSERT_TRUE(ClickHelpEntry(QStringLiteral("Act_shortCuts")));
    save->SetWinShortCut(saved);
    EXPECT_EQ(keysOf(QStringLiteral("Save")), QStringLiteral("Ctrl + Shift + F9"));
}

// Every command the list names is a command of the window with a key, so a
// renamed command or a key taken away cannot silently leave the list.
TEST_F(MainWindowPageCommandsTest, TheShortcutListNamesOnlyCommandsThatHaveKeys)
{
    QStringList named;
    TShortCutList::ReadBuiltIn(QStringLiteral("English"), [&](const QString& name) { return named << name, QStringLiteral("K"); });
    ASSERT_GT(named.size(), 50);
    for (const QString& name : named) {
        auto* action = dynamic_cast<TAcrossAction*>(window->Action(name));
        EXPECT_TRUE(action && !action->WinShortCut().isEmpty()) << name.toStdString();
    }
}

// "/" typed on the page takes the keyboard to the search box of the library
// the user shows: with the masters shown, the masters' search.
TEST_F(MainWindowPageCommandsTest, SlashTakesTheKeyboardToTheSearchOfTheLibraryShown)
{
    QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtMaster), Qt::LeftButton);
    auto* masters = TMainWindowProbe::MasterDisplay(*window);
    ASSERT_NE(masters, nullptr);
    ASSERT_TRUE(masters->isVisible());
    Click(*Drop("Button", QPointF(60, 60)));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Slash);
    QApplication::processEvents();
    EXPECT_TRUE(masters->Edt_Search->hasFocus());
    EXPECT_TRUE(masters->Edt_Search->text().isEmpty()) << "the slash itself is not typed";
    EXPECT_FALSE(TMainWindowProbe::ProjectPanel(*window)->Edt_Search->hasFocus());
}

// The program offers no Chinese interface, where the account is offered: in
// English the Help menu hides it; its dialog still opens from the command.
// The follow-us entry joins the chat workspace.
TEST_F(MainWindowPageCommandsTest, TheWechatAccountIsHiddenInEnglish)
{
    QAction* wechat = window->Action("Act_VellWechat");
    ASSERT_TRUE(window->findChild<QMenu*>(QStringLiteral("Mu_Help"))->actions().contains(wechat));
    EXPECT_FALSE(wechat->isVisible());
    TestSupport::TRecordingUrlOpener opener;
    TURLHelper::BuildURLs(); // the addresses of a started program
    QAction* follow = ClickHelpEntry(QStringLiteral("Mn_Attention_Main"));
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->text(), QStringLiteral("Join Plotvane on Slack"));
    EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(TURLHelper::JoinChatWorkspaceURL)});
    int shown = 0;
    window->SetDialogRunner([&](QDialog& dialog) {
        shown += dynamic_cast<TFrm_VellWechat*>(&dialog) != nullptr;
        return int(QDialog::Accepted);
    });
    wechat->trigger();
    EXPECT_EQ(shown, 1);
}

// With the Chinese table this test program carries, the user picks Chinese in
// the File menu: the Help menu then offers the WeChat account in Chinese and
// a click on it shows the dialog in Chinese; English hides the entry again.
TEST_F(MainWindowPageCommandsTest, TheChineseInterfaceOffersTheWechatAccountInTheHelpMenu)
{
    TLanguageManager& languages = LanguageManager();
    struct TEnglishAgain {
        TLanguageManager& Languages;
        ~TEnglishAgain()
        {
            Languages.SwitchLanguage(QStringLiteral("English"));
            Languages.SetChineseOffered(false);
        }
    } englishAgain{languages};
    languages.SetChineseOffered(true);
    window->CloseProject(false); // languages are chosen with no project open
    window->SetLanguageManager(nullptr); // the menu lists what is offered now
    QAction* chinese = window->findChild<QAction*>(QStringLiteral("Mu_Language_Chinese"));
    ASSERT_NE(chinese, nullptr);
    chinese->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return languages.CurrentLocale() == TVellLanguageLocale::mslChinese; }, 30000));

    auto* help = window->findChild<QMenu*>(QStringLiteral("Mu_Help"));
    QAction* wechat = window->Action("Act_VellWechat");
    EXPECT_EQ(help->title(), QString::fromUtf8("帮助"));
    EXPECT_TRUE(wechat->isVisible());
    EXPECT_EQ(wechat->text(), QString::fromUtf8("Plotvane 官方微信"));
    QStringList texts;
    window->SetDialogRunner([&](QDialog& dialog) {
        auto* shown = dynamic_cast<TFrm_VellWechat*>(&dialog);
        EXPECT_NE(shown, nullptr);
        if (!shown)
            return int(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        texts << shown->Title() << shown->Text1->text() << shown->Text2->text();
        TestSupport::SaveImageForReview(dialog.grab().toImage(), QStringLiteral("wechat_dialog_chinese"));
        return int(QDialog::Accepted);
    });
    help->popup(window->mapToGlobal(QPoint(100, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(wechat).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 30000));
    EXPECT_EQ(texts, QStringList({QString::fromUtf8("微信号"), QString::fromUtf8("微信号: Plotvane"),
                                  QString::fromUtf8("关注 Plotvane，享受原型设计的乐趣。")}));

    // The follow-us entry follows the articles instead of the chat workspace;
    // the two actions behind it both stay enabled.
    TestSupport::TRecordingUrlOpener opener;
    TURLHelper::BuildURLs();
    QAction* follow = ClickHelpEntry(QStringLiteral("Mn_Attention_Main"));
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->text(), QString::fromUtf8("阅读 Plotvane 文章"));
    EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(TURLHelper::SocialPage2URL)});
    EXPECT_TRUE(window->Action("Act_Slack")->isEnabled());

    ASSERT_TRUE(languages.SwitchLanguage(QStringLiteral("English")));
    EXPECT_EQ(languages.CurrentLocale(), TVellLanguageLocale::mslEnglish);
    EXPECT_FALSE(wechat->isVisible());
    EXPECT_EQ(help->title(), QStringLiteral("Help"));
    opener.Opened.clear();
    ClickHelpEntry(QStringLiteral("Mn_Attention_Main"));
    EXPECT_EQ(follow->text(), QStringLiteral("Join Plotvane on Slack"));
    EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(TURLHelper::JoinChatWorkspaceURL)});
}
