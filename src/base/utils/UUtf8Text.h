#pragma once
// A text as UTF-8 for pugixml, for the length of one call. Names and most
// values written are short ASCII: those are converted on the stack, without
// an allocation each.
#include <QByteArray>
#include <QStringView>

#include <algorithm>

class TUtf8Text {
public:
    explicit TUtf8Text(QStringView text)
    {
        if (text.size() < qsizetype(sizeof(FShort)) && IsAscii(text)) {
            for (qsizetype i = 0; i < text.size(); ++i)
                FShort[i] = char(text[i].unicode());
            FShort[text.size()] = 0;
        } else {
            FLong = text.toUtf8();
            FData = FLong.constData();
        }
    }
    TUtf8Text(const TUtf8Text&) = delete;
    TUtf8Text& operator=(const TUtf8Text&) = delete;

    const char* Data() const { return FData; }

private:
    static bool IsAscii(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    char FShort[64];
    QByteArray FLong;
    const char* FData = FShort;
};
