#pragma once
// The size of a text in a font, remembered. A text kind sizes itself when it
// is made, when it is placed, once it has read its element and again when
// drawing resumes, mostly for the same text and font; measuring is a pure
// function of the two and costs far more than comparing them.
#include "Platform/Fmx/TCanvas.h"

#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

class TVellTextSizeMemo {
public:
    // What is measured: each memo serves one such function.
    using TMeasure = QSizeF (*)(const Fmx::TFont& font, const QString& text);

    // measure(font, text): the pair this memo was last asked for, else one
    // of the last few measured through measure on this thread (new
    // components mostly start with the same text), else measured now.
    QSizeF SizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure);
    // The same from the thread's last few pairs alone, for callers that keep
    // no memo of their own.
    static QSizeF SharedSizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure);

private:
    struct TEntry {
        // Empty until measured: a font made by default looks up the
        // application's family.
        std::optional<Fmx::TFont> Font;
        QString Text;
        QSizeF Size;
        bool Holds(const Fmx::TFont& font, const QString& text) const { return Font && *Font == font && Text == text; }
    };
    static constexpr size_t SharedKept = 4;
    using TSharedEntries = std::array<TEntry, SharedKept>;
    // The pairs last measured through measure on this thread, the latest
    // first.
    static TSharedEntries& SharedFor(TMeasure measure);
    // The thread's entry of the pair, measured first when it has none.
    static const TEntry& SharedEntry(const Fmx::TFont& font, const QString& text, TMeasure measure);

    TEntry FLast;
};
