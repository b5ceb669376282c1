/*
 * Builds a sorted catalogue of font families and answers lookups by family name, style name or
 * bold/italic. A loader supplies family names and faces; each face becomes a TFontInfo, and each
 * family is sorted, completed with synthesized styles and given its defaults by Prepare before it
 * joins the manager's list. The name list and the family list run in parallel, so an index found
 * in one is used in the other. Lookups within a family hand out plain pointers that the family
 * owns, so a caller must keep the family alive while using them.
 */
#include "base/core/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>
#include <tuple>

namespace {

Fmx::TFontStyles StylesOf(bool bold, bool italic)
{
    Fmx::TFontStyles styles;
    styles.setFlag(Fmx::TFontStyle::Bold, bold);
    styles.setFlag(Fmx::TFontStyle::Italic, italic);
    return styles;
}

// Members at one weight sort by style name, except that "Regular..." comes
// before "Italic...". Taken literally that is no order at all (Regular <
// Italic < Light < Regular), which a sort must not be given; so the Regular
// and Italic names sit together where "Italic" falls among the others.
std::tuple<qint32, QString, int, QString> MemberSortKey(const TFontInfo& info)
{
    const QString& name = info.StyleName;
    // At one weight, Bold, Italic, Light and Regular come out as Bold, Regular, Italic, Light:
    // both special names sort under "Italic", the 0 or 1 orders them, and the full name breaks
    // ties such as "Regular" against "Regular Condensed".
    if (name.startsWith(QLatin1String("Regular")))
        return {info.Weight, QStringLiteral("Italic"), 0, name};
    if (name.startsWith(QLatin1String("Italic")))
        return {info.Weight, QStringLiteral("Italic"), 1, name};
    return {info.Weight, name, 0, QString()};
}

// Copying a text releases the old one and takes the new, two changes of
// shared counts, also when both are the same text.
void FontsAssignText(QString& target, const QString& source)
{
    // This compares buffers, not characters, so equal text held in separate buffers is still
    // assigned.
    if (!target.isSharedWith(source))
        target = source;
}

} // namespace

// ---- TFontInfo ----

// Assign copies the fields one by one: a new field must be added there.
static_assert(sizeof(TFontInfo) == 5 * sizeof(QString) + sizeof(qint32) + 4 * sizeof(bool));

// A null source leaves the object as it was. IsDefault is copied as well, although IsEqual does
// not look at it.
void TFontInfo::Assign(const TFontInfo* source)
{
    if (!source)
        return;
    // A font is mostly given again the face whose names it already holds.
    FontsAssignText(Family, source->Family);
    FontsAssignText(Family2, source->Family2);
    FontsAssignText(DisplayName, source->DisplayName);
    FontsAssignText(PostScript, source->PostScript);
    FontsAssignText(StyleName, source->StyleName);
    Weight = source->Weight;
    IsBold = source->IsBold;
    IsItalic = source->IsItalic;
    IsDefault = source->IsDefault;
    IsUser = source->IsUser;
}

// IsDefault stays out because it is no property of the face: MarkDefaults sets it later from the
// family's other members.
bool TFontInfo::IsEqual(const TFontInfo& other) const
{
    return Family == other.Family && Family2 == other.Family2 && DisplayName == other.DisplayName
        && PostScript == other.PostScript && StyleName == other.StyleName && Weight == other.Weight
        && IsBold == other.IsBold && IsItalic == other.IsItalic && IsUser == other.IsUser;
}

// Both bits must agree, so an empty set matches only an upright face that is not bold, not just
// any face.
bool TFontInfo::HasStyle(Fmx::TFontStyles styles) const
{
    return IsBold == styles.testFlag(Fmx::TFontStyle::Bold) && IsItalic == styles.testFlag(Fmx::TFontStyle::Italic);
}

// With family "Arial", "Arial Bold Italic" gives the style "Bold Italic". "Roboto" is tried before
// the family, so "Roboto Condensed Light" gives "Condensed Light" even when the family is "Roboto
// Condensed", and "Roboto-Light" loses its dash as well. A full name that starts with neither is
// kept whole as the style.
TFontInfo MakeFontInfo(const TFontFace& face)
{
    static const QString roboto = QStringLiteral("Roboto");
    QString style = face.FullName;
    if (style.startsWith(roboto))
        style = style.mid(roboto.size()).trimmed();
    else if (!face.Family.isEmpty() && style.startsWith(face.Family, Qt::CaseInsensitive))
        style = style.mid(face.Family.size()).trimmed();
    if (style.startsWith(QLatin1Char('-')))
        style.remove(0, 1);
    if (style.isEmpty())
        style = face.StyleName;

    TFontInfo info;
    info.Family = face.Family;
    info.DisplayName = face.FullName;
    info.StyleName = style;
    info.Weight = face.Weight;
    info.IsItalic = face.Italic;
    // Bold is read from the name, with case, and not from the weight: "SemiBold" counts as bold,
    // while "Semibold" and "Black" do not.
    info.IsBold = style.contains(QLatin1String("Bold"));
    info.IsUser = false;
    return info;
}

void AddAvailableFamily(QStringList& list, const QString& family)
{
    // Empty names are dropped too.
    if (!family.isEmpty() && !family.startsWith(QLatin1Char('@')) && !list.contains(family))
        list.append(family);
}

void AddUniqueFontInfo(std::vector<TFontInfo>& list, const TFontInfo& info)
{
    const bool known = std::any_of(list.begin(), list.end(), [&info](const TFontInfo& item) { return item.IsEqual(info); });
    if (!known)
        list.push_back(info);
}

// ---- TFontFamilyMember ----

const TFontInfo* TFontFamilyMember::Default() const
{
    // Several faces of the regular weight may be marked; an upright one is
    // what a new text expects, whatever order the style names sort in.
    for (const auto& info : FList)
        if (info->IsDefault && !info->IsItalic)
            return info.get();
    for (const auto& info : FList)
        if (info->IsDefault)
            return info.get();
    return FList.empty() ? nullptr : FList.front().get();
}

void TFontFamilyMember::AddMember(const TFontInfo& info)
{
    // Each member has its own allocation, so pointers handed out earlier survive both the growth
    // and the sorting of the list.
    FList.push_back(std::make_unique<TFontInfo>(info));
}

// Call this after the last AddMember. Sorting comes first so that new synthesized styles follow
// the installed ones, and the names are listed after both steps so that entry i of WeightStyles
// belongs to entry i of List. The list is rebuilt on each call.
void TFontFamilyMember::Prepare()
{
    SortMembers();
    AddMissingStyles();
    FWeigthStyles.clear();
    for (const auto& info : FList)
        FWeigthStyles.append(info->StyleName);
    MarkDefaults();
}

void TFontFamilyMember::SortMembers()
{
    // Stable, so members with the same weight and style name keep the loader's order.
    std::stable_sort(FList.begin(), FList.end(), [](const auto& a, const auto& b) {
        return MemberSortKey(*a) < MemberSortKey(*b);
    });
}

void TFontFamilyMember::AddMissingStyles()
{
    struct TCombination {
        const char* StyleName;
        qint32 Weight;
        bool Bold;
        bool Italic;
    };
    static const TCombination combinations[] = {
        {"Regular", 400, false, false},
        {"Bold", 700, true, false},
        {"Italic", 400, false, true},
        {"Bold Italic", 700, true, true},
    };
    for (const TCombination& combination : combinations) {
        // A face of whatever weight fills its combination: a family with only "Light" gets no
        // synthesized "Regular", just the other three. A family without faces gets all four.
        if (GetFontInfoByStyle(StylesOf(combination.Bold, combination.Italic)))
            continue;
        TFontInfo info;
        info.Family = FFamily;
        info.StyleName = QString::fromLatin1(combination.StyleName);
        info.DisplayName = FFamily + QStringLiteral("_&_") + info.StyleName;
        info.Weight = combination.Weight;
        info.IsBold = combination.Bold;
        info.IsItalic = combination.Italic;
        info.IsUser = true;
        FList.push_back(std::make_unique<TFontInfo>(info));
    }
}

void TFontFamilyMember::MarkDefaults()
{
    bool marked = false;
    for (const auto& info : FList) {
        // Overwrites earlier marks. Synthesized members are passed over here even at weight 400.
        info->IsDefault = !info->IsUser && info->Weight == 400;
        marked = marked || info->IsDefault;
    }
    if (marked || FList.empty())
        return;
    // No installed face has weight 400, so the first installed one is taken: the "Light" of a
    // family that has nothing else. If all members are synthesized, the front one serves.
    const auto installed = std::find_if(FList.begin(), FList.end(), [](const auto& info) { return !info->IsUser; });
    (installed != FList.end() ? *installed : FList.front())->IsDefault = true;
}

const TFontInfo* TFontFamilyMember::GetFontInfoByStyle(Fmx::TFontStyles styles) const
{
    // After Prepare this tends to give the lightest face, as weight is the first sort key;
    // GetBestFontInfoByStyle weighs the candidates instead.
    for (const auto& info : FList)
        if (info->HasStyle(styles))
            return info.get();
    return nullptr;
}

const TFontInfo* TFontFamilyMember::GetFontInfoByWeightStyle(const QString& styleName) const
{
    for (const auto& info : FList)
        if (info->StyleName == styleName)
            return info.get();
    return nullptr;
}

namespace {

// Whole words are compared: "Condensed Bold Italic" counts 1, "Regular" 0, and "SemiBold" 1
// because it is not the word "Bold".
int ExtraStyleWords(const QString& styleName)
{
    static const QStringList plain = {QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Normal"),
                                      QStringLiteral("Roman"),   QStringLiteral("Bold"), QStringLiteral("Italic"),
                                      QStringLiteral("Oblique")};
    int count = 0;
    for (const QString& word : styleName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        count += plain.contains(word, Qt::CaseInsensitive) ? 0 : 1;
    return count;
}

} // namespace

const TFontInfo* TFontFamilyMember::GetBestFontInfoByStyle(Fmx::TFontStyles styles) const
{
    const int targetWeight = styles.testFlag(Fmx::TFontStyle::Bold) ? 700 : 400;
    const TFontInfo* best = nullptr;
    std::pair<int, int> bestRank;
    for (const auto& info : FList) {
        if (!info->HasStyle(styles))
            continue;
        // The pair compares weight distance first. For bold, "SemiBold" at 600 ranks (100, 1),
        // "Condensed Bold" at 700 (0, 1) and "Bold" at 700 (0, 0), so "Bold" wins.
        const std::pair<int, int> rank{qAbs(info->Weight - targetWeight), ExtraStyleWords(info->StyleName)};
        // The strict comparison keeps the earlier member on a tie: without a 400 face, "Light" at
        // 300 and "Medium" at 500 both rank (100, 1), and "Light" stays because it sorts first.
        if (!best || rank < bestRank) {
            best = info.get();
            bestRank = rank;
        }
    }
    return best;
}

// ---- TQtFamilyLoader ----

QString TQtFamilyLoader::GetDefaultFamily() const
{
    if (!qGuiApp)
        return QString();
    // The system font is often an alias ("Sans Serif") that no family list
    // holds; what counts is the installed family that draws it.
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

void TQtFamilyLoader::GetAvailableFontFamilies(QStringList& list) const
{
    if (!qGuiApp)
        return;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            AddAvailableFamily(list, family);
}

void TQtFamilyLoader::GetAvailableFamilyMembers(const QString& family, std::vector<TFontInfo>& list) const
{
    if (!qGuiApp)
        return;
    for (const QString& style : QFontDatabase::styles(family)) {
        TFontFace face;
        face.Family = family;
        // Put together only so that MakeFontInfo can take the family off again and be left with
        // the style.
        face.FullName = family + QLatin1Char(' ') + style;
        face.StyleName = style;
        face.Weight = QFontDatabase::weight(family, style);
        // QFontDatabase::italic() is false for oblique faces; the font's own
        // style is not.
        face.Italic = QFontDatabase::font(family, style, 12).italic();
        AddUniqueFontInfo(list, MakeFontInfo(face));
    }
}

// ---- TFontManager ----

void TFontManager::Load()
{
    // The temporary loader lives until the call returns, and the manager keeps no reference to it.
    Load(TQtFamilyLoader());
}

void TFontManager::Load(const TFamilyLoader& loader)
{
    // A reload starts from nothing. Families that callers still hold through a TFamilyPtr live on,
    // but are no longer those in the list.
    Clear();
    loader.GetAvailableFontFamilies(FFamilyList);
    // Sorted before the families are built, so that both lists share one order; FindFamilyMember's
    // binary search depends on it too.
    std::sort(FFamilyList.begin(), FFamilyList.end());
    for (const QString& family : FFamilyList) {
        auto member = std::make_shared<TFontFamilyMember>(family);
        std::vector<TFontInfo> faces;
        loader.GetAvailableFamilyMembers(family, faces);
        for (const TFontInfo& face : faces)
            member->AddMember(face);
        member->Prepare();
        FFamilyMembers.push_back(std::move(member));
    }
    // Needs both lists complete. The result is null when the loader names no default or one that
    // is not in the list.
    FDefaultFamilyMember = FindFamilyMember(loader.GetDefaultFamily());
    FLoaded = true;
}

void TFontManager::Clear()
{
    FFamilyList.clear();
    FDefaultFamilyMember.reset();
    FFamilyMembers.clear();
    FLoaded = false;
}

TFontManager::TFamilyPtr TFontManager::FindFamilyMember(const QString& family) const
{
    if (FDefaultFamilyMember && FDefaultFamilyMember->Family() == family)
        return FDefaultFamilyMember;
    // Asked for every text component read, on machines with hundreds of
    // families: the list is sorted, and the first of equal names counts.
    const auto found = std::lower_bound(FFamilyList.cbegin(), FFamilyList.cend(), family);
    // lower_bound gives the first name not less than the one asked for: with "Arial" and "Roboto"
    // listed, "Courier" lands on "Roboto", so equality must still be tested.
    if (found == FFamilyList.cend() || *found != family)
        return nullptr;
    return FFamilyMembers[size_t(found - FFamilyList.cbegin())];
}

TFontManager* FontManager()
{
    static TFontManager manager;
    // Before a GUI application exists the manager is returned empty, and a later call loads it.
    // After Clear the next call loads again.
    if (!manager.IsLoaded() && qGuiApp)
        manager.Load();
    return &manager;
}
