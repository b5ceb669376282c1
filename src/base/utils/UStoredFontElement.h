#pragma once
// A component's font element as it was stored: each attribute's text, kept
// to be written back while the choice it stands for stays, and what those
// texts read as. A record never changes once made.
//
// Nearly every text component of a page stores the same font, so the last
// element read on a thread is kept, and an element whose attributes hold the
// same bytes shares its record: reading such an element converts no text and
// allocates nothing.
#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <pugixml.hpp>

class TStoredFontElement {
public:
    // The attributes of a font choice, in the order they are written.
    enum TAttr { AttrFamily, AttrDisplayName, AttrPostScript, AttrWeightStyle, AttrWeight, AttrIsBold, AttrIsItalic };
    static constexpr int ChoiceAttrCount = AttrIsItalic + 1;

    // The record of node's attributes; a null node reads as an element
    // without any.
    static std::shared_ptr<const TStoredFontElement> Read(pugi::xml_node node);

    // Whether the element had none of the choice attributes.
    bool IsEmpty() const { return FPresent == 0; }
    bool Has(int attr) const { return (FPresent & (1u << attr)) != 0; }
    // That text in UTF-8, as writing it back stores it: the stored bytes
    // themselves unless they were no UTF-8.
    const char* Utf8Text(int attr) const { return FUtf8Texts[size_t(attr)].constData(); }

    // What the texts read as: the names URL-decoded, the weight a number (0
    // when missing or malformed), the flags false unless stored so.
    const QString& Family() const { return FFamily; }
    const QString& DisplayName() const { return FDisplayName; }
    const QString& PostScript() const { return FPostScript; }
    const QString& WeightStyle() const { return FWeightStyle; }
    qint32 Weight() const { return FWeight; }
    bool IsBold() const { return FIsBold; }
    bool IsItalic() const { return FIsItalic; }
    // The owning component's "useDefaultFontFamily" flag, true when missing.
    bool UseDefaultFamily() const { return FUseDefaultFamily; }

private:
    // Every attribute looked at, the choice ones first.
    static constexpr int AttrUseDefaultFamily = ChoiceAttrCount;
    static constexpr int AttrCount = ChoiceAttrCount + 1;
    using TRawValues = std::array<const char*, AttrCount>;

    static TRawValues RawValuesOf(pugi::xml_node node);
    bool HoldsRaw(const TRawValues& raw) const;
    explicit TStoredFontElement(const TRawValues& raw);

    std::array<QByteArray, AttrCount> FRaw;
    std::array<QString, AttrCount> FTexts;
    std::array<QByteArray, ChoiceAttrCount> FUtf8Texts;
    unsigned FPresent = 0;
    unsigned FRawPresent = 0;
    QString FFamily;
    QString FDisplayName;
    QString FPostScript;
    QString FWeightStyle;
    qint32 FWeight = 0;
    bool FIsBold = false;
    bool FIsItalic = false;
    bool FUseDefaultFamily = true;
};
