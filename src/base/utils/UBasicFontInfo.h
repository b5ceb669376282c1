#pragma once
// The font choice of a text-bearing component: a family of the font manager
// and one of its members (style name), with the bold/italic set that follows
// the member. Stored as attributes of the component's font element.
#include "base/core/Fonts.h"
#include "base/utils/UStoredFontElement.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

class TVellFontInfo {
public:
    using TNotifyEvent = std::function<void(TVellFontInfo*)>;

    TVellFontInfo();

    const TFontInfo& FontInfo() const { return FFontInfo; }

    const QString& Family() const { return FFontInfo.Family; }
    // A new name selects the family (falling back to the default family) and
    // then tells OnFamilyChange; the current name does nothing.
    void SetFamily(const QString& family);

    const QString& WeightStyle() const { return FFontInfo.StyleName; }
    // Selects the chosen family's member of that style name; nothing for the
    // empty name, the current one, or without a family.
    void SetWeightStyle(const QString& styleName);

    Fmx::TFontStyles FontStyle() const { return FFontStyle; }
    // Only bold and italic count. Selects the chosen family's member that
    // best stands for this set (TFontFamilyMember::GetBestFontInfoByStyle).
    void SetFontStyle(Fmx::TFontStyles styles);

    const QString& DefaultFontFamily() const { return FDefaultFontFamily; }
    // Stores the fallback and selects it.
    void SetDefaultFontFamily(const QString& family);

    qint32 GetFontWeight() const { return FFontInfo.Weight; }
    QString GetFontPostScript() const { return FFontInfo.PostScript; }
    // The chosen family's style names; empty without a family.
    QStringList GetFontWeightStyleList() const;
    bool HasFamilyMember() const { return !FFamilyMembers.expired(); }

    void SetOnFamilyChange(TNotifyEvent handler) { FOnFamilyChange = std::move(handler); }
    void SetOnFontStyleChange(TNotifyEvent handler) { FOnFontStyleChange = std::move(handler); }
    void SetOnWeightChange(TNotifyEvent handler) { FOnWeightChange = std::move(handler); }

    // Reads the attributes into the face record and then clears the family,
    // so that the owner's following SetFamily always selects.
    void XMLToProperty(pugi::xml_node node);
    void PropertyToXML(pugi::xml_node node) const;
    // What an owning component does with its font element, in the order that
    // matters: XMLToProperty, then "family" through SetFamily, then
    // "weightStyle" through SetWeightStyle.
    void LoadFromXML(pugi::xml_node node);
    // The element XMLToProperty read last (null before any): its texts and
    // what they read as, for the owner's own attributes of the element.
    const TStoredFontElement* ReadElement() const { return FReadElement.get(); }
    // Called by the owner once it has read its element: until the family,
    // the style name or bold/italic are chosen anew (or the page's family
    // changes), PropertyToXML writes the attributes as they were read. A
    // family not installed here is drawn with the fallback but stays the
    // file's; an installed one keeps the file's own names and weight.
    void KeepAsRead();

private:
    void SelectFamily(const QString& family);
    // `fresh`: the element holds no attribute yet.
    void WriteAsRead(pugi::xml_node node, bool fresh) const;
    void WriteChosen(pugi::xml_node node, bool fresh) const;
    // One choice attribute (TStoredFontElement::TAttr) as the choice now
    // writes it.
    void WriteChosenAttr(pugi::xml_node node, int attr, bool fresh) const;
    // Brings the bold/italic set in line with the chosen member without
    // choosing another member.
    void SyncFontStyle();
    static void Fire(const TNotifyEvent& event, TVellFontInfo* sender);

    // What the owner asked for, which a missing family or style does not give.
    struct TRequest {
        QString Family;
        QString StyleName;
        Fmx::TFontStyles Styles;
        bool operator==(const TRequest&) const = default;
    };
    TRequest CurrentRequest() const { return {FRequestedFamily, FRequestedStyle, FFontStyle}; }

    QString FDefaultFontFamily;
    QString FRequestedFamily;
    QString FRequestedStyle;
    // The attributes as stored, shared with every font that read the same
    // bytes, and the request they stand for.
    std::shared_ptr<const TStoredFontElement> FReadElement;
    std::optional<TRequest> FAsRead;
    TFontInfo FFontInfo;
    // Not owned: the manager's family, which a reload may drop.
    std::weak_ptr<const TFontFamilyMember> FFamilyMembers;
    Fmx::TFontStyles FFontStyle;
    TNotifyEvent FOnFamilyChange;
    TNotifyEvent FOnFontStyleChange;
    TNotifyEvent FOnWeightChange;
};
