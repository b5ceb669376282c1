/*
 * Checks which addresses and local paths may reach the desktop. A TRecordingUrlOpener installs
 * itself in place of the real opener, so calls through UrlOpener() pass the usual checks and then
 * end in its list instead of launching anything.
 */
#include <gtest/gtest.h>

#include "TRecordingUrlOpener.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

using Rtl::UrlOpener;
using TestSupport::TRecordingUrlOpener;

TEST(TUrlOpener, OnlyWebAndMailAddressesOpen)
{
    struct TCase {
        const char* Text;
        const char* Opened; // nullptr: refused
    };
    const TCase cases[] = {
        {"http://example.com/a?b=1", "http://example.com/a?b=1"},
        {"  https://example.com  ", "https://example.com"},
        {"HTTPS://Example.com/x", "https://example.com/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"www.example.com/page", "http://www.example.com/page"},
        {"file:///etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"~/notes.txt", nullptr},
        {"C:\\Windows\\system32\\calc.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/file", nullptr},
        {"smb://server/share", nullptr},
        {"http://", nullptr},
        {"http:///etc/passwd", nullptr},
        {"mailto:", nullptr},
        {"example.com", nullptr},
        {"", nullptr},
    };
    for (const TCase& c : cases) {
        // Created anew for each row, so its list holds only what this address launched.
        TRecordingUrlOpener opener;
        const bool opened = UrlOpener().OpenUrl(QString::fromUtf8(c.Text));
        EXPECT_EQ(opened, c.Opened != nullptr) << c.Text;
        if (c.Opened) {
            ASSERT_EQ(opener.Opened.size(), 1) << c.Text;
            EXPECT_EQ(opener.Opened[0].toString(), QString::fromUtf8(c.Opened)) << c.Text;
        } else {
            // Returning false is not enough: a refused address must not reach Launch.
            EXPECT_TRUE(opener.Opened.isEmpty()) << c.Text;
        }
    }
}

TEST(TUrlOpener, LaunchFailureIsReported)
{
    TRecordingUrlOpener opener;
    // The address itself is acceptable, so the false result can only come from Launch.
    opener.LaunchResult = false;
    EXPECT_FALSE(UrlOpener().OpenUrl("https://example.com"));
}

TEST(TUrlOpener, LocalPathsOpenOnlyWhenTheyExist)
{
    TRecordingUrlOpener opener;
    const QString folder = TestSupport::NewTempFolder();
    // The space in the name checks that the path is turned into a file URL correctly.
    const QString file = folder + "/export one.png";
    TestSupport::WriteAll(file, "x");

    EXPECT_TRUE(UrlOpener().OpenLocalPath(file));
    EXPECT_TRUE(UrlOpener().OpenLocalPath(folder));
    EXPECT_TRUE(UrlOpener().ShowInFolder(file));
    EXPECT_FALSE(UrlOpener().OpenLocalPath(folder + "/missing.png"));
    EXPECT_FALSE(UrlOpener().ShowInFolder(folder + "/missing.png"));
    EXPECT_FALSE(UrlOpener().OpenLocalPath(""));
    EXPECT_FALSE(UrlOpener().OpenLocalPath("https://example.com"));
    // Three of the seven calls launch something. ShowInFolder opens the folder that contains the
    // file, hence the folder appears twice.
    ASSERT_EQ(opener.Opened.size(), 3);
    EXPECT_EQ(opener.Opened[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(opener.Opened[1], QUrl::fromLocalFile(folder));
    EXPECT_EQ(opener.Opened[2], QUrl::fromLocalFile(folder));
}

TEST(TUrlOpener, RemovingTheFakeRestoresTheDesktopOpener)
{
    // Taken before the fake exists, so the last line can tell that the same opener is back once
    // the fake's destructor has run.
    Rtl::TUrlOpener* desktop = &UrlOpener();
    {
        TRecordingUrlOpener opener;
        EXPECT_EQ(&UrlOpener(), &opener);
    }
    EXPECT_EQ(&UrlOpener(), desktop);
}
