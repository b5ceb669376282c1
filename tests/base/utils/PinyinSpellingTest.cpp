// The full pinyin spelling of Chinese names, checked against readings a
// dictionary gives (not against the table the code carries): the first and
// last character of the level-1 set, syllables at the table's joins,
// characters with more than one reading, and u with diaeresis.
#include "base/utils/UPinyinSpelling.h"

#include <gtest/gtest.h>

namespace {

TEST(PinyinSpelling, EachLevel1CharacterHasItsSyllable)
{
    const struct {
        const char* Character;
        const char* Syllable;
    } cases[] = {
        {"啊", "a"},      // the first level-1 character
        {"埃", "ai"},     // the first of the second syllable
        {"座", "zuo"},    // the last level-1 character
        {"数", "shu"},  {"据", "ju"},    {"表", "biao"}, {"格", "ge"},
        {"中", "zhong"}, {"国", "guo"},  {"按", "an"},   {"钮", "niu"},
        {"驴", "lv"},    {"女", "nv"},    // u with diaeresis is typed v
        {"略", "lue"},   {"虐", "nue"},   // ... but u before e
        {"长", "chang"}, {"行", "xing"}, {"了", "liao"}, // filed under one of their readings
        {"谁", "shui"},  {"乐", "le"},    {"着", "zhuo"},
        {"亍", ""},      // level 2: no spelling
        {"あ", ""},      // two bytes in GBK, not a Chinese character
        {"a", ""},       {"é", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PinyinSyllableOf(QString::fromUtf8(c.Character)[0]), QString::fromLatin1(c.Syllable))
            << c.Character;
    }
    EXPECT_EQ(TextToPinyinSpelling(QString::fromUtf8("Hello 世界!")), QStringLiteral("Hello shijie!"));
}

TEST(PinyinSpelling, AQueryIsFoundFromTheStartOfASyllable)
{
    const struct {
        const char* Name;
        const char* Query;
        bool Found;
    } cases[] = {
        {"数据表格", "shuju", true},
        {"数据表格", "ShuJuBiaoGe", true},   // case does not matter
        {"数据表格", "biaog", true},         // typed as far as the user got
        {"数据表格", "jubiao", true},        // from the middle of the name
        {"数据表格", "hujubiao", false},     // not from inside a syllable
        {"数据表格", "shu ju", false},       // a blank is a character of its own
        {"数据表格", "数ju", true},          // Chinese in the query counts by its spelling
        {"数据表格", "shujuk", false},
        {"我的A1", "dea1", true},            // a Latin part follows the syllables
        {"我的A1", "wodea", true},
        {"Card 卡片", "d kapian", true},     // any place in a Latin part
        {"Card 卡片", "ard", true},
        {"绿色按钮", "lvse", true},
        {"绿色按钮", "anniu", true},
        {"绿色按钮", "nniu", false},
        {"Plain", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinyinSpellingContains(QString::fromUtf8(c.Name), QString::fromUtf8(c.Query)), c.Found)
            << c.Name << " / " << c.Query;
}

} // namespace
