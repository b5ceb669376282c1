#pragma once
// Helpers of the toolkit tests: the English texts, and acting on a modal
// dialog once its nested event loop runs.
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

// Runs action on the active modal dialog as soon as it is shown and active; call it
// before exec(). Gives up (closing nothing) after many turns of the loop, so
// that a dialog that never shows fails the test instead of hanging it.
inline void WhenModalShown(std::function<void(QDialog*)> action, int turnsLeft = 500)
{
    QTimer::singleShot(0, [action = std::move(action), turnsLeft]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Activation comes through the window system a little later; keys
        // typed before it would find no focused control.
        if (dialog && dialog->isVisible() && (QApplication::activeWindow() == dialog || turnsLeft == 0)) {
            action(dialog);
            return;
        }
        if (turnsLeft > 0)
            WhenModalShown(std::move(action), turnsLeft - 1);
    });
}

template <class T>
T* Find(QWidget* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}

} // namespace QxComsTest
