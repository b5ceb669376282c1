/*
 * Reads and writes the clipboard as plain text, turning a missing application object or a thrown
 * exception into an empty string or false.
 */
#include "base/utils/UClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
QClipboard* AppClipboard()
{
    // Qt's clipboard belongs to the application object, so none is asked for before that exists.
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

QString GetClipboardText()
{
    try {
        const QClipboard* clipboard = AppClipboard();
        return clipboard ? clipboard->text() : QString();
    } catch (...) {
        return {};
    }
}

bool SetClipboardText(const QString& text)
{
    try {
        QClipboard* clipboard = AppClipboard();
        if (!clipboard)
            return false;
        clipboard->clear();
        clipboard->setText(text);
        return true;
    } catch (...) {
        return false;
    }
}
