// A project file the user may not write, opened with Ctrl+O by a signed-in
// user: their own file gets its write permission back and opens as usual;
// another user's file opens too, the user is told, and Ctrl+S saves the
// changes to a file of their own.
#include "ProgramWindowFixture.h"

#include "model/document/UProjectDesktopManagerFactory.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class MainWindowWriteProtectedFileTest : public TProgramWindowTest {
protected:
    MainWindowWriteProtectedFileTest() : TProgramWindowTest(QSize(1200, 760))
    {
        // The program's own factory: what the project manager says on
        // opening reaches the message boxes.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
    }

    void Keys(Qt::Key key)
    {
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // A saved project of one page, closed again and left read-only.
    QString MakeReadOnlyProject(const QString& name)
    {
        OpenFixturePage(QStringLiteral("Start"));
        saveDialog.Answer = folder + "/" + name;
        Keys(Qt::Key_S);
        const QString file = folder + "/" + name + ".vd";
        EXPECT_TRUE(QFileInfo::exists(file)) << Boxes.Unexpected.join("\n").toStdString();
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        EXPECT_EQ(window->ProjectManager(), nullptr);
        EXPECT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        return file;
    }
    QString Opened() const { return window->ProjectManager() ? window->ProjectManager()->FileName() : QString(); }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(MainWindowWriteProtectedFileTest, TheUsersOwnReadOnlyFileIsMadeWritableAndOpens)
{
    const QString file = MakeReadOnlyProject(QStringLiteral("Mine"));
    Boxes.Clear();
    openDialog.Answer = file;
    Keys(Qt::Key_O);
    EXPECT_EQ(Opened(), file);
    EXPECT_TRUE(Boxes.Texts.isEmpty() && Boxes.Unexpected.isEmpty())
        << (Boxes.Texts + Boxes.Unexpected).join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);

    // Saved in its place, as any project.
    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 300));
    const int asked = saveDialog.Shown;
    Keys(Qt::Key_S);
    EXPECT_EQ(saveDialog.Shown, asked);
    EXPECT_EQ(Bytes(file), window->ProjectManager()->MemoryImage());
}

// Another user's file: left as its owner set it, opened, and saved with
// "Save as". Only root can give a file away to another user.
TEST_F(MainWindowWriteProtectedFileTest, AnotherUsersReadOnlyFileOpensAndSavesElsewhere)
{
    const QString file = MakeReadOnlyProject(QStringLiteral("Theirs"));
    if (::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "files can be given to another user only by root";
    const QByteArray stored = Bytes(file);
    Boxes.Clear();
    Boxes.Answer({TBoxAnswer::Yes});
    openDialog.Answer = file;
    Keys(Qt::Key_O);
    ASSERT_EQ(Opened(), file) << Boxes.Unexpected.join("\n").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes.Texts.isEmpty(); }));
    EXPECT_EQ(Boxes.Texts, QStringList{MessageText(TVellMessageID::msgProjectOpenedWriteProtected)});
    EXPECT_FALSE(QFileInfo(file).permissions() & QFileDevice::WriteOwner) << "the owner's choice stays";

    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(20, 300));
    const int asked = saveDialog.Shown;
    saveDialog.Answer = folder + "/Copy";
    Keys(Qt::Key_S);
    EXPECT_EQ(saveDialog.Shown, asked + 1) << "Ctrl+S asks where to save";
    EXPECT_EQ(Opened(), folder + "/Copy.vd");
    EXPECT_TRUE(QFileInfo::exists(folder + "/Copy.vd"));
    EXPECT_EQ(Bytes(file), stored);
    EXPECT_TRUE(Boxes.Unexpected.isEmpty()) << Boxes.Unexpected.join("\n").toStdString();
}
