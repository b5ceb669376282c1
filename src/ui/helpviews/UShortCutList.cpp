/*
 * Turns the shortcut list's XML into rows of a name and its keys for one language. ReadBuiltIn
 * loads the program's resource and picks the language element, Read walks the items in document
 * order, and FillKeys replaces each command in a value by the keys the caller's function reports.
 * No rows or keys are kept between calls, so the keys are asked afresh each time.
 */
#include "ui/helpviews/UShortCutList.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <pugixml.hpp>

QString TShortCutList::LanguageElement(const QString& languageKey)
{
    if (languageKey == QLatin1String("Chinese"))
        return QStringLiteral("zhCN");
    if (languageKey == QLatin1String("ChineseTraditional"))
        return QStringLiteral("zhTW");
    return QStringLiteral("enUS");
}

// Each " / " alternative gets its commands' keys; an alternative whose
// command has no key any more goes, rather than showing a bare separator.
QString TShortCutList::FillKeys(const QString& value, const TKeysOf& keysOf)
{
    static const QRegularExpression command(QStringLiteral("\\{(Act_[A-Za-z0-9_]+)\\}"));
    QStringList kept;
    // If Act_A has Ctrl+A and Act_B has no key, "{Act_A} / {Act_B} / F5" becomes "Ctrl+A / F5".
    for (QString way : value.split(QStringLiteral(" / "))) {
        bool lost = false;
        QRegularExpressionMatch match = command.match(way);
        while (match.hasMatch()) {
            // Without a keysOf every alternative that names a command is dropped, while plain text
            // stays.
            const QString keys = keysOf ? keysOf(match.captured(1)) : QString();
            lost = lost || keys.isEmpty();
            way.replace(match.capturedStart(), match.capturedLength(), keys);
            // The search goes on behind the inserted keys, so their own text is never taken for a
            // command.
            match = command.match(way, match.capturedStart() + keys.size());
        }
        if (!lost && !way.trimmed().isEmpty())
            kept << way.trimmed();
    }
    return kept.join(QStringLiteral(" / "));
}

QList<TShortCutRow> TShortCutList::Read(const QByteArray& xml, const QString& languageElement, const TKeysOf& keysOf)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.constData(), size_t(xml.size())))
        return {};
    const QByteArray language = languageElement.toUtf8();
    QList<TShortCutRow> rows;
    // Only the keys of this platform are listed.
    for (const pugi::xml_node item : document.child("shortcut").children("item")) {
        const pugi::xml_node texts = item.child("win").child(language.constData());
        if (!texts)
            continue;
        rows.append({QString::fromUtf8(texts.child("name").text().get()).trimmed(),
                     FillKeys(QString::fromUtf8(texts.child("value").text().get()), keysOf)});
    }
    return rows;
}

QList<TShortCutRow> TShortCutList::ReadBuiltIn(const QString& languageKey, const TKeysOf& keysOf)
{
    QFile file(QStringLiteral(":/shortcut_list.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Read(file.readAll(), LanguageElement(languageKey), keysOf);
}
