#pragma once
// The full pinyin spelling of Chinese names, so that a user of a Chinese
// interface finds "数据表格" by typing "shuju" as well as by its initials.
#include <QString>

// The toneless syllable of a level-1 Chinese character, lower case ("v" for
// u with diaeresis, as it is typed); empty for any other character.
QString PinyinSyllableOf(QChar c);

// Each level-1 Chinese character of text replaced by its syllable; the rest
// kept as it is.
QString TextToPinyinSpelling(const QString& text);

// Whether the spelling of query (Chinese characters in it count by their
// syllables) stands in the spelling of text, starting where a syllable
// starts or at any other character. Letter case does not matter; an empty
// query is found everywhere.
bool PinyinSpellingContains(const QString& text, const QString& query);
