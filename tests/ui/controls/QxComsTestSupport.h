#pragma once
// Helpers of the toolkit tests: the English texts and finding a named child.
// A test acts on a modal dialog through QxModalWatch.h.
#include "base/texts/UMessageID.h"
#include "base/texts/UMessageLineBreaks.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <functional>

namespace QxComsTest {

// Fills MessageTexts from the built-in English texts, line breaks decoded
// as the program's language loader decodes them.
inline void LoadEnglishTexts()
{
    QFile file(QStringLiteral(":/language_English"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        TVellMessageID id;
        if (equals > 0 && MessageIdFromKey(line.left(equals).trimmed(), id))
            MessageTexts[MessageIndex(id)] = DecodeMessageLineBreaks(line.mid(equals + 1).trimmed());
    }
}

template <class T>
T* Find(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

} // namespace QxComsTest
