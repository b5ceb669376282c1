#pragma once
// The texts of the language machinery's own errors. They cannot come from the
// language files, since they report what went wrong while reading those.
#include <QString>

#include <array>

// Indexes into LanguageErrorTexts.
enum TLanguageErrorText : int {
    letLoadDefaultLanguage = 0, // loading the saved language failed unexpectedly
    letSwitchLanguage = 1,
    letLoadLanguageTypes = 2, // no languages are known
    letFileNotFound = 3,      // an external language file is missing
    letMissingCaption = 4,    // caption of the missing-texts form
    letMissingTitle = 5,      // title of the missing-texts form
    letMissingKey = 6,        // one missing key, "%s" stands for the key
};

inline constexpr int LanguageErrorTextCount = 7;

extern std::array<QString, LanguageErrorTextCount> LanguageErrorTexts;

// Fills LanguageErrorTexts in the default language.
void LoadLanguageErrorTexts();

// The missing-key line for key.
QString MissingKeyText(const QString& key);
