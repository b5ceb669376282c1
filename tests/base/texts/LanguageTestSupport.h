#pragma once
// Helpers of the language tests: clean language and config folders, language
// files built from the English texts, and the error lines the root logger got.
#include "base/core/Appender.h"
#include "base/core/FileUtils.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/options/UAppFolders.h"
#include "base/texts/UMessageID.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <memory>

namespace LanguageTest {

inline QString LanguageIniPath()
{
    return GetConfigFolder() + "/language.ini";
}

inline QString LanguageListPath()
{
    return GetLanguageFolder() + "/language.xml";
}

// Starts every test without a language folder, a saved choice or texts.
inline void ResetLanguageState()
{
    QDir(GetLanguageFolder()).removeRecursively();
    QFile::remove(LanguageIniPath());
    MessageTexts = TVellMessageStrs();
}

inline QByteArray EnglishBytes()
{
    return TestSupport::ReadAll(TestSupport::FixturePath("../../resources/language/English.txt"));
}

// The English text of an id as the resource holds it, escapes unresolved.
inline QString RawEnglishText(const QString& key)
{
    for (const QString& line : QString::fromUtf8(EnglishBytes()).split('\n')) {
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

// A language file: the English lines without the removed keys, followed by
// extra lines (a key given again takes the later value).
inline QByteArray LanguageText(const QStringList& extraLines, const QSet<QString>& removedKeys = {})
{
    QByteArray result;
    for (const QByteArray& line : EnglishBytes().split('\n')) {
        const QString key = QString::fromUtf8(line.left(line.indexOf('=')));
        if (!line.isEmpty() && !removedKeys.contains(key))
            result += line + '\n';
    }
    for (const QString& line : extraLines)
        result += line.toUtf8() + '\n';
    return result;
}

// A text as a language other than English would have it: every Latin letter
// becomes its full-width form, while the placeholders ("%s", "%d") and the
// escapes ("\r\n") stay, so that the text is used exactly as the English one.
inline QString PseudoText(const QString& english)
{
    QString result;
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QChar c = english.at(i);
        if ((c == '%' || c == '\\') && i + 1 < english.size()) {
            result += c;
            result += english.at(++i);
        } else if (c.unicode() < 128 && c.isLetter()) {
            result += QChar(c.unicode() + 0xFEE0);
        } else {
            result += c;
        }
    }
    return result;
}

// The English language file with every text made a pseudo text.
inline QByteArray PseudoLanguageText()
{
    QByteArray result;
    for (const QByteArray& line : EnglishBytes().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            result += line.left(equals + 1) + PseudoText(QString::fromUtf8(line.mid(equals + 1))).toUtf8() + '\n';
    }
    return result;
}

// The English words left in a text shown while the pseudo language is in
// use: runs of two or more Latin letters, once the data the text may show
// (an e-mail, a path) is taken out.
inline QStringList EnglishLeft(QString shown, const QStringList& data = {})
{
    for (const QString& item : data)
        shown.remove(item);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (auto match = word.globalMatch(shown); match.hasNext();)
        words << match.next().captured();
    return words;
}

inline void WriteLanguageFile(const QString& key, const QByteArray& bytes)
{
    ForceDirectoryPath(GetLanguageFolder());
    TestSupport::WriteAll(GetLanguageFolder() + "/" + key + ".ini", bytes);
}

inline void WriteLanguageList(const QByteArray& xml)
{
    ForceDirectoryPath(GetLanguageFolder());
    TestSupport::WriteAll(LanguageListPath(), xml);
}

inline void WriteSavedChoice(const QString& key)
{
    ForceDirectoryPath(GetConfigFolder());
    TestSupport::WriteAll(LanguageIniPath(), "[Default]\nlangKey=" + key.toUtf8() + "\nlangDisplay=" + key.toUtf8() + "\n");
}

// Collects what the root logger is given while it is installed.
class TRecordingAppender : public TAppender {
public:
    TRecordingAppender() { FName = QStringLiteral("language-test-recorder"); }
    QStringList Messages;

protected:
    void DoAppend(const TLoggingEvent& event) override { Messages.append(event.Msg()); }
};

class TLogRecorder {
public:
    TLogRecorder() : FAppender(std::make_shared<TRecordingAppender>())
    {
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    ~TLogRecorder() { TestSupport::RemoveRootLogAppender(FAppender->GetName()); }
    const QStringList& Messages() const { return FAppender->Messages; }

private:
    std::shared_ptr<TRecordingAppender> FAppender;
};

} // namespace LanguageTest
