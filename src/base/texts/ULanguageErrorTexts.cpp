/*
 * Holds the language errors as fixed English strings, which LoadLanguageErrorTexts can restore at
 * any time.
 */
#include "base/texts/ULanguageErrorTexts.h"

namespace {

std::array<QString, LanguageErrorTextCount> DefaultTexts()
{
    // The order must follow TLanguageErrorText, since entries are read by index; one string too
    // few would still compile and leave the last text empty.
    return {
        QStringLiteral("Error loading default language."),
        QStringLiteral("Error switching language."),
        QStringLiteral("Error loading language type."),
        QStringLiteral("Language file not found."),
        QStringLiteral("String resource is missing"),
        QStringLiteral("Failed to load Plotvane string resource as the following resource is missing:"),
        QStringLiteral("Keyword: %s is missing"),
    };
}

} // namespace

// Filled from the start so that loaders used without a manager still report
// readable errors.
std::array<QString, LanguageErrorTextCount> LanguageErrorTexts = DefaultTexts();

void LoadLanguageErrorTexts()
{
    LanguageErrorTexts = DefaultTexts();
}

QString MissingKeyText(const QString& key)
{
    // A copy, so the stored text keeps its "%s" for the next key.
    QString text = LanguageErrorTexts[letMissingKey];
    return text.replace(QLatin1String("%s"), key);
}
