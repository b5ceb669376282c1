#pragma once
// File names made from page and folder titles. A title is the user's text
// and may hold anything: path separators, "..", control characters, names
// the file system refuses. Every name written by an export goes through here,
// and every path is checked to stay inside the folder the user chose.
#include <QString>

class TExportFileNames {
public:
    // The longest name part kept of a title, in characters.
    static constexpr int MaxNameLength = 120;

    // A single name part: separators, reserved and control characters become
    // "_", leading and trailing dots and spaces go, the length is bounded;
    // an empty result becomes "_".
    static QString Sanitise(const QString& title);
    // The cleaned path lies inside folder (the folder itself excluded).
    static bool IsInsideFolder(const QString& folder, const QString& path);
    // base + extension when free, else base + "(1)", "(2)" ... + extension.
    static QString FreeName(const QString& base, const QString& extension);
};
