#pragma once
// The size of a text in a font, remembered. A text kind sizes itself when it
// is made, when it is placed, once it has read its element and again when
// drawing resumes, mostly for the same text and font; a page opened again
// asks for the same texts once more. Measuring is a pure function of the two
// and costs far more than looking them up.
#include "platform/fmx/TCanvas.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <optional>

class TVellTextSizeMemo {
public:
    // What is measured: each memo serves one such function.
    using TMeasure = QSizeF (*)(const Fmx::TFont& font, const QString& text);

    // measure(font, text): the pair this memo was last asked for, else one
    // measured through measure on this thread before, else measured now.
    QSizeF SizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure);
    // The same from the thread's pairs alone, for callers that keep no memo
    // of their own.
    static QSizeF SharedSizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure);

    // More pairs than a few pages hold: beyond that a thread's table of a
    // measure starts afresh.
    static constexpr qsizetype MaxSharedPairs = 4096;

    struct TKey {
        Fmx::TFont Font;
        QString Text;
        bool operator==(const TKey&) const = default;
    };

private:
    struct TEntry {
        // Empty until measured: a font made by default looks up the
        // application's family.
        std::optional<Fmx::TFont> Font;
        QString Text;
        QSizeF Size;
        bool Holds(const Fmx::TFont& font, const QString& text) const { return Font && *Font == font && Text == text; }
    };
    struct TShared {
        QHash<TKey, QSizeF> Sizes;
        // The pair last asked for, answered without hashing: components made
        // one after another mostly start with the same text.
        TEntry Last;
    };
    // The pairs measured through measure on this thread.
    static TShared& SharedFor(TMeasure measure);

    TEntry FLast;
};

size_t qHash(const TVellTextSizeMemo::TKey& key, size_t seed = 0);
