#pragma once
// Placeholder text for auto-fill: words made of letter pairs taken at random
// from a run of letters, sentences of such words with a mark at the end, and
// paragraphs of sentences, cut to the lengths a request asks for.
#include <QString>

#include <functional>
#include <optional>

class TAutoFitPlaceholderText {
public:
    // A number from 0 to n - 1.
    using TRandom = std::function<int(int n)>;

    explicit TAutoFitPlaceholderText(TRandom random);

    QString Word(bool capitalised);
    // Ends with a mark and a blank; capitalised tells whether the next
    // sentence starts with a capital.
    QString Sentence(bool& capitalised);
    // Up to nine sentences, cut before the last blank when longer than
    // maxLength; a non-empty paragraph starts with four blanks.
    QString Paragraph(std::optional<int> maxLength);
    // One to five non-empty paragraphs, no longer than length.
    QString Paragraphs(int length);
    // A text whose length is drawn between minLength and maxLength and which
    // never exceeds maxLength; several paragraphs when multiText.
    QString Text(int minLength, int maxLength, bool multiText);

private:
    TRandom FRandom;
};
