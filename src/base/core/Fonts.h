#pragma once
// The installed font families with their faces ("members": weight, bold,
// italic, style name), loaded once so that text components can offer a
// family's styles by name ("Light", "Semibold"...) and not only bold/italic.
// Every family offers the four bold/italic combinations: those it lacks are
// synthesized and marked IsUser.
#include "platform/fmx/TCanvas.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One face.
class TFontInfo {
public:
    QString Family;
    QString Family2;
    // The full face name; family + "_&_" + style name for synthesized faces.
    QString DisplayName;
    QString PostScript;
    QString StyleName;
    qint32 Weight = 0; // 400 regular, 700 bold
    bool IsBold = false;
    bool IsItalic = false;
    bool IsDefault = false;
    bool IsUser = false;

    void Assign(const TFontInfo* source);
    // Texts (case-sensitive), weight, bold, italic and IsUser; not IsDefault.
    bool IsEqual(const TFontInfo& other) const;
    // Only the bold and italic bits of the set count.
    bool HasStyle(Fmx::TFontStyles styles) const;
};

// What the system tells of one installed face.
struct TFontFace {
    QString Family;
    QString FullName;
    QString StyleName;
    qint32 Weight = 400;
    bool Italic = false;
};

// Derives the member from a face: the style name is the full name less the
// family (or a leading "Roboto"), falling back to the face's own style name.
TFontInfo MakeFontInfo(const TFontFace& face);

// One family and its members, in the order of Prepare.
class TFontFamilyMember {
public:
    explicit TFontFamilyMember(const QString& family) : FFamily(family) {}

    const QString& Family() const { return FFamily; }
    const std::vector<std::unique_ptr<TFontInfo>>& List() const { return FList; }
    const QStringList& WeightStyles() const { return FWeigthStyles; }
    // The first member marked default, else the first member; nullptr when
    // the family has none.
    const TFontInfo* Default() const;

    void AddMember(const TFontInfo& info);
    // Sorts the members, adds the missing bold/italic combinations, lists the
    // style names and marks the defaults.
    void Prepare();

    // The first member with exactly that bold/italic combination.
    const TFontInfo* GetFontInfoByStyle(Fmx::TFontStyles styles) const;
    // Case-sensitive.
    const TFontInfo* GetFontInfoByWeightStyle(const QString& styleName) const;
    // The member a user means by plain bold/italic: of that combination, the
    // weight nearest 400 (700 when bold), then the fewest words beyond
    // Regular/Book/Normal/Roman/Bold/Italic/Oblique, then list order. A family
    // here also holds its width and light variants, so the first member of a
    // combination is often "ExtraLight" or "Condensed Oblique".
    const TFontInfo* GetBestFontInfoByStyle(Fmx::TFontStyles styles) const;

private:
    void SortMembers();
    void AddMissingStyles();
    void MarkDefaults();

    QString FFamily;
    std::vector<std::unique_ptr<TFontInfo>> FList;
    QStringList FWeigthStyles;
};

// Where the families and faces come from.
class TFamilyLoader {
public:
    virtual ~TFamilyLoader() = default;
    virtual QString GetDefaultFamily() const = 0;
    // Appends the names not yet in the list.
    virtual void GetAvailableFontFamilies(QStringList& list) const = 0;
    // Appends the faces of the family; a face equal to one already there is
    // dropped.
    virtual void GetAvailableFamilyMembers(const QString& family, std::vector<TFontInfo>& list) const = 0;
};

// The font database of the running GUI application; nothing without one.
class TQtFamilyLoader : public TFamilyLoader {
public:
    QString GetDefaultFamily() const override;
    void GetAvailableFontFamilies(QStringList& list) const override;
    void GetAvailableFamilyMembers(const QString& family, std::vector<TFontInfo>& list) const override;
};

// Appends the name unless it is in the list already (exact) or names a
// vertical-writing face (leading "@").
void AddAvailableFamily(QStringList& list, const QString& family);
// Appends info unless an equal face is already in the list.
void AddUniqueFontInfo(std::vector<TFontInfo>& list, const TFontInfo& info);

class TFontManager {
public:
    using TFamilyPtr = std::shared_ptr<const TFontFamilyMember>;

    // Loads from the font database of the running application.
    void Load();
    void Load(const TFamilyLoader& loader);
    void Clear();
    bool IsLoaded() const { return FLoaded; }

    // Sorted by ordinal comparison.
    const QStringList& AvailableFamilies() const { return FFamilyList; }
    // In the order of AvailableFamilies.
    const std::vector<TFamilyPtr>& AvailableMemberFamilies() const { return FFamilyMembers; }
    // The family of the system's default font; null when it is not installed.
    TFamilyPtr DefaultFamilyMember() const { return FDefaultFamilyMember; }

    // Exact name; nullptr when not installed.
    TFamilyPtr FindFamilyMember(const QString& family) const;

private:
    QStringList FFamilyList;
    TFamilyPtr FDefaultFamilyMember;
    std::vector<TFamilyPtr> FFamilyMembers;
    bool FLoaded = false;
};

// The single instance. It loads on the first use made while a GUI application
// exists, and is kept for the life of the process.
TFontManager* FontManager();
