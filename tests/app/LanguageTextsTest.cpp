// With a language whose every letter differs from English, chosen in the File
// menu, no English word is left in the Account menu, the login and
// registration dialog, the welcome and user-information views, the user
// manager's messages, the update notice on closing or the page maps'
// messages: each takes its text from the language table.
#include "app/UAccountMenu.h"
#include "base/texts/LanguageTestSupport.h"
#include "base/texts/UVellLanguage.h"
#include "model/mindmap/UMindMapModel.h"
#include "model/mindmap/UMindMapWriteBack.h"
#include "model/mindmap/UPageTreeTextExport.h"
#include "model/mindmap/UTreePictureExport.h"
#include "ui/accounts/UUserManager.h"
#include "ui/accountviews/FormAbnormalAccount.h"
#include "ui/accountviews/FormLoginRegister.h"
#include "ui/accountviews/FormUserInfo.h"
#include "ui/accountviews/FormWelcome.h"
#include "ui/accountviews/UDesktopUserDisplay.h"
#include "ui/accountviews/UWelcomePresenter.h"
#include "ui/controls/UClickLabel.h"
#include "ui/presenters/OldMvpFramework.h"

#include "RealWindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

// The account views are shown through the program's display, which the user
// manager takes when it is made: before the window and its Account menu.
struct TDesktopAccounts {
    TDesktopAccounts()
    {
        TDesktopUserDisplay::Register();
        FreeUserManager();
    }
    ~TDesktopAccounts()
    {
        FreeUserManager();
        // As before: no display, so later managers keep their views hidden.
        TUserManager::RegisterDisplayClass([] { return std::unique_ptr<IUserDisplay>(); });
    }
};

class LanguageTextsTest : private TDesktopAccounts, public TRealWindowTest {
protected:
    LanguageTextsTest() : TRealWindowTest(QSize(1000, 700)) {}

    // The texts a user reads in a window as it stands: titles, hints,
    // captions, prompts and list entries of every control shown.
    static QStringList ShownTexts(QWidget& root)
    {
        QStringList texts{root.windowTitle(), root.toolTip()};
        for (QWidget* widget : root.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&root))
                continue;
            texts << widget->toolTip() << widget->windowTitle();
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                texts << button->text();
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                texts << edit->placeholderText() << edit->text();
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
        }
        texts.removeAll(QString());
        return texts;
    }

    void ExpectNoEnglish(const QString& where, const QStringList& texts, const QStringList& data = {})
    {
        EXPECT_FALSE(texts.isEmpty()) << where.toStdString();
        for (const QString& text : texts)
            EXPECT_EQ(LanguageTest::EnglishLeft(text, data), QStringList()) << where.toStdString() << ": " << text.toStdString();
    }

    QStringList AlertTexts(qsizetype from = 0) const
    {
        QStringList texts;
        for (qsizetype i = from; i < alerts.Messages.size(); ++i)
            texts << alerts.Messages.at(i).Text << alerts.Messages.at(i).Title;
        texts.removeAll(QString());
        return texts;
    }
};

TEST_F(LanguageTextsTest, NoEnglishIsLeftInTheAccountViewsAndTheMapsMessages)
{
    using namespace LanguageTest;
    ResetLanguageState();
    WriteLanguageList("<languages><language langKey=\"Pseudo\" langDisplay=\"Pseudo\"/></languages>");
    WriteLanguageFile("Pseudo", PseudoLanguageText());
    TLanguageManager manager(std::make_shared<TLanguageFactory>());
    ASSERT_TRUE(manager.LoadDefaultLanguage());
    struct TLanguageRestore {
        TFrm_Main& Window;
        ~TLanguageRestore()
        {
            Window.SetLanguageManager(nullptr);
            LanguageTest::ResetLanguageState();
        }
    } restore{*window};
    window->SetLanguageManager(&manager);
    QAction* pseudo = nullptr;
    for (QAction* item : window->Mu_Language->actions())
        if (item->data().toString() == "Pseudo")
            pseudo = item;
    ASSERT_NE(pseudo, nullptr);
    pseudo->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(MessageText(TVellMessageID::msgOK), PseudoText("OK"));

    // The Account menu, renewed by the switch.
    TAccountMenu& menu = *window->AccountMenu;
    QStringList menuTexts{menu.Menu()->title()};
    for (QAction* item : menu.Menu()->actions())
        menuTexts << item->text();
    menuTexts.removeAll(QString());
    ExpectNoEnglish("Account menu", menuTexts);

    // The login dialog on both panels, opened from the menu as a user does,
    // and the registration it opens straight onto.
    QStringList dialogTexts;
    const OldMvp::TModalRunner previous = OldMvp::SetModalRunner([&](QDialog& dialog) {
        dialog.show();
        if (auto* login = dynamic_cast<TFormLoginRegister1*>(&dialog)) {
            dialogTexts << ShownTexts(dialog);
            if (login->Lay_Login->isVisible())
                QTest::mouseClick(login->lbl_Register, Qt::LeftButton);
            dialogTexts << ShownTexts(dialog);
        } else if (auto* welcome = dynamic_cast<TFormWelcome1*>(&dialog)) {
            dialogTexts << ShownTexts(dialog);
            welcome->SwitchPanel(TWelcomeType::WtStartUse);
            dialogTexts << ShownTexts(dialog);
            dialog.close(); // nobody is logged in: asked first, and Cancel keeps it
        }
        dialog.done(mrCancel);
        return dialog.result();
    });
    menu.Act_Login->trigger();
    menu.Act_Register->trigger();
    {
        TWelcomePresenter welcome;
        welcome.CreateView(window.get());
        welcome.Show();
    }
    OldMvp::SetModalRunner(previous);
    ExpectNoEnglish("account dialogs", dialogTexts);
    ExpectNoEnglish("closing the welcome", AlertTexts());

    TFormUserInfo1 info(window.get());
    ExpectNoEnglish("user information", ShownTexts(info));
    TFormAbnormalAccount1 abnormal(window.get());
    ExpectNoEnglish("abnormal account", ShownTexts(abnormal));

    QString refused;
    GetUserManager().RefreshUserInfo(nullptr, nullptr, [&](const QString& message) { refused = message; });
    ExpectNoEnglish("user manager", {refused});

    // The maps' messages: a write-back the project no longer fits, and
    // exports that cannot be made.
    window->Act_ProjectNew->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    UMindMapContent::TMindMapModel map([](const QString& title) { return 8.0 * title.size(); });
    map.BuildFromProject(document, true);
    ASSERT_GT(map.RootNode()->Items().size(), 0u);
    UMindMapContent::TDocumentNodeMaker maker(document);
    QStringList mapMessages{UMindMapContent::WriteBack(*map.RootNode(), {"gone"}, document, maker).Error};
    UPageTreeLayout::TMapNode& page = *map.RootNode()->Item(0);
    const QString title = page.Title;
    page.PageID = QStringLiteral("gone");
    page.IsSourceNode = true;
    mapMessages << UMindMapContent::WriteBack(*map.RootNode(), {}, document, maker).Error;
    const QString unwritableText = folder + "/missing/tree.txt";
    const QString unwritablePicture = folder + "/missing/tree.png";
    const auto paint = [](QPainter&, const QRect&) {};
    mapMessages << UPageTreeTextExport::SaveText(QString(), folder + "/nothing.txt").Message
                << UPageTreeTextExport::SaveText("x", unwritableText).Message
                << UTreePictureExport::ExportPng(folder + "/huge.png", QSizeF(20001, 20001), Qt::white, paint).Message
                << UTreePictureExport::ExportPng(unwritablePicture, QSizeF(40, 30), Qt::white, paint).Message;
    EXPECT_EQ(mapMessages.count(QString()), 0) << mapMessages.join('|').toStdString();
    ExpectNoEnglish("maps", mapMessages,
                    {title, QDir::toNativeSeparators(unwritableText), QDir::toNativeSeparators(unwritablePicture)});

    // A downloaded update closes the window and says where it is.
    const QString installer = folder + "/setup.run";
    TestSupport::WriteAll(installer, "#!/bin/sh\n");
    const qsizetype before = alerts.Messages.size();
    window->OnUpdateInstallNotify(installer);
    ASSERT_EQ(alerts.Messages.size(), before + 1);
    ExpectNoEnglish("update notice", AlertTexts(before), {QDir::toNativeSeparators(installer)});
}

} // namespace
