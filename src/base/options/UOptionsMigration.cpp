/*
 * Carries the settings of an old JSON options file into the new one, driven by two tables that
 * pair an old path with a new section and key. NeedsOptionsMigration is the test and
 * MigrateOldOptions the guarded entry; the work runs in Migrate, which parses the old file, loads
 * or starts the new document, applies the tables row by row, then adds the point values and the
 * version, and saves last. The Read functions turn loosely typed old values into optionals, and an
 * empty optional means the row writes nothing. TNewDocument owns the result and the allocator
 * behind its strings.
 */
#include "base/options/UOptionsMigration.h"

#include "base/core/Logger.h"
#include "base/core/NumberText.h"
#include "base/core/OptionBase.h"
#include "base/options/UOptionSectionsGeneral.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <optional>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

using rapidjson::Document;
using rapidjson::Value;

// The kind picks both the reader and the written form in CopyRow: Boolean becomes the text "True"
// or "False", Number and Colour a JSON integer, Float a JSON double, Text and Password a JSON
// string. A new kind needs its own case there, or its rows copy nothing.
enum class TRowKind { Boolean, Number, Float, Colour, Text, Password };

// One setting: where it was ("section/key", or "section/object/key") and
// where it goes (a section of the new file, or "" for the top level).
struct TRow {
    // FindPath splits this at the slashes and ignores ASCII letter case, so only the spelling has
    // to agree with the old file.
    const char* OldPath;
    const char* NewSection;
    const char* NewKey;
    TRowKind Kind;
};

// An old integer that became an enumeration: 0, 1, ... give the names in
// order; any other value gives the last name.
struct TOrdinalRow {
    // Same path rules as in TRow; the value found must be readable by ReadInteger.
    const char* OldPath;
    const char* NewSection;
    const char* NewKey;
    QStringList Names;
};

using K = TRowKind;

// The spellings are data, not prose: "proxyPassord" is the key searched for in the old file, and
// "IsPromptySyncWithOpenProject" is the name of a TAppOption property. Correcting either on one
// side only would silently lose the setting. The section names are those of the kxElement entries
// of TAppOption.
const TRow kRows[] = {
    {"app/IsShowStartupForm", "", "IsShowStartupForm", K::Boolean},
    {"app/networkMode", "", "NetworkMode", K::Number},
    {"app/showImportOldFavorites", "", "IsShowImportOldFavorites", K::Boolean},
    {"app/isUseSingleLetterShortcut", "", "IsUseSingleLetterShortcut", K::Boolean},
    {"app/isShowBrenkoAD", "", "IsShowBrenkoAD", K::Boolean},
    {"app/isShowAD", "", "IsShowAD", K::Boolean},
    {"app/promptProjectExceptionSave", "", "IsPromptProjectExceptionSave", K::Boolean},
    {"pageworker/isPromptShowLinkedSourcePage", "", "IsPromptShowLinkedSourcePage", K::Boolean},
    {"pageworker/isCreatePageWithLinkByClone", "", "IsCreatePageWithLinkByClone", K::Boolean},
    {"pageworker/createPageWithLinkTitle", "", "CreatePageWithLinkTitle", K::Text},
    {"interface/componentSkin", "", "ComponentSkinType", K::Text},
    {"interface/comClassifyLastOpenItem", "", "ComClassifyOpenedIndex", K::Number},
    {"app/showPreSyncPrompt", "", "IsPromptySyncWithOpenProject", K::Boolean},
    {"app/showSavePromptWithBeginSync", "", "IsPromptSyncWithUpload", K::Boolean},
    {"app/showSyncPromptyWithClose", "", "IsPromptSyncWithClose", K::Boolean},
    {"interface/leftPanelVisible", "", "IsLeftPanelVisible", K::Boolean},
    {"interface/leftPanelExpandWidth", "", "LeftPanelExpandWidth", K::Number},
    {"interface/rightPanelVisible", "", "IsRightPanelVisible", K::Boolean},
    {"interface/rightPanelExpandWidth", "", "RightPanelExpandWidth", K::Number},
    {"interface/propertyWindowEmbedHeight", "", "PropertyWindowEmbedHeight", K::Number},
    {"app/ShowDownloadAppForm", "", "IsShowDownloadAppForm", K::Boolean},
    {"app/ShowCloudInfoForm", "", "IsShowCloudInfoForm", K::Boolean},
    {"app/interactionPanelHeight", "", "InteractionPanelHeight", K::Number},
    {"app/interactionPanelExpanded", "", "IsInteractionPanelExpanded", K::Boolean},
    {"app/clipImageBreakMode", "", "ClipImageBreakMode", K::Number},
    {"app/openFilename", "", "OpenProjectFilename", K::Text},

    {"app/proxyType", "proxy", "ProxyType", K::Text},
    {"app/proxyPort", "proxy", "ProxyPort", K::Number},
    {"app/proxyAddress", "proxy", "ProxyIpAdress", K::Text},
    {"app/proxyUsername", "proxy", "ProxyUsername", K::Text},
    {"app/proxyPassord", "proxy", "ProxyPassword", K::Password},

    {"update/isAutoUpdate", "update", "IsCheckUpdate", K::Boolean},

    {"project/isAutoBackup", "project", "IsAutoBackup", K::Boolean},
    {"project/autoBackupInternal", "project", "AutoBackupInternal", K::Number},
    {"project/IsCleanProjectMoreThanSettingSize", "project", "IsCleanBackupMoreThanSettingSize", K::Boolean},
    {"project/cleanHistoryProjectDirectorySize", "project", "CleanBackupDirSize", K::Number},
    {"project/isValidateAlertDeleteMorePage", "project", "IsValidateAlertDeleteMorePage", K::Boolean},
    {"project/lastMoveToPageID", "project", "LastMoveToPageID", K::Text},
    {"project/isFirstDisplaySkinSelectForm", "project", "IsFirstCreateProject", K::Boolean},
    {"project/isShowPageQuickSearch", "project", "IsShowPageQuickSearch", K::Boolean},

    {"interface/lastCustomLibName", "assets", "LastCustomComLibName", K::Text},
    {"interface/customLibSortType", "assets", "CustomComLibSortType", K::Text},
    {"interface/lastTemplateLibName", "assets", "LastTemplateLibName", K::Text},
    {"interface/templateLibSortType", "assets", "TemplateLibSortType", K::Text},
    {"interface/lastImageLibName", "assets", "LastImageLibName", K::Text},
    {"interface/imageLibSortType", "assets", "ImageLibSortType", K::Text},

    {"interface/importImageMethod", "worker", "ImportImageMethod", K::Number},
    {"pageworker/importImageComIsOriginSize", "worker", "IsImportImageComIsOriginSize", K::Boolean},
    {"pageworker/importImageComIsCompress", "worker", "IsImportImageComIsCompress", K::Boolean},
    {"app/isDisplayBadLinkPromptFrm", "worker", "IsDisplayBadLinkFrm", K::Boolean},
    {"app/isDisplayDragLinkGuide", "worker", "IsDisplayDragLinkGuide", K::Boolean},
    {"pageworker/isSnapAlign", "worker", "IsSnapAlign", K::Boolean},
    {"pageworker/isSnapToGrid", "worker", "IsSnapToGrid", K::Boolean},
    {"pageworker/isShowGrid", "worker", "IsShowGrid", K::Boolean},
    {"pageworker/gridSize", "worker", "GridSize", K::Number},
    {"pageworker/gridLineColor", "worker", "GridLineColor", K::Colour},
    {"pageworker/snapLineColor", "worker", "SnapLineColor", K::Colour},
    {"pageworker/isPageWorkShellFrameDefault", "worker", "IsPageWorkShellFrameDefault", K::Boolean},
    {"pageworker/pageWorkerShellFrameFillColor", "worker", "PageWorkerShellFrameFillColor", K::Colour},
    {"pageworker/pageWorkerShellFrameStrokeColor", "worker", "PageWorkerShellFrameStrokeColor", K::Colour},
    {"app/pageWorkerShellMode", "worker", "PageworkerShellMode", K::Text},
    {"app/pageWorkerShellDrawMode", "worker", "PageworkerShellDrawMode", K::Text},
    {"pageworker/guideLineColor", "worker", "GuideLineColor", K::Colour},
    {"app/isShowRuler", "worker", "IsShowRuler", K::Boolean},
    {"app/isShowGuideLines", "worker", "IsShowGuideLines", K::Boolean},
    {"app/isLastShowGuideLines", "worker", "IsLastShowGuideLines", K::Boolean},
    {"pageworker/groupFreezeState", "worker", "GroupFreezeBgTransparency", K::Text},
    {"pageworker/isPasteComAtSamePlace", "worker", "IsPasteComAtSamePlace", K::Boolean},
    {"pageworker/isSelectComIntersect", "worker", "IsSelectComIntersect", K::Boolean},
    {"app/isPromptTransToPopupPanel", "worker", "IsPromptTransToPopupPanel", K::Boolean},
    {"app/comLinkFlagVisible", "worker", "IsShowComLinkFlag", K::Boolean},
    {"app/comInteractiveTargetFlagVisible", "worker", "IsShowComInteractiveTargetFlag", K::Boolean},

    {"preview/isDisplayLinkArea", "preview", "IsPreviewDisplayLinkArea", K::Boolean},
    {"preview/isDisplayLinkAreaWhenHover", "preview", "IsPreviewLinkAreaWhenHover", K::Boolean},
    {"preview/isDisplayCommentComs", "preview", "IsPreviewDisplayCommentComs", K::Boolean},
    {"preview/isDisplayRemark", "preview", "IsPreviewDisplayRemark", K::Boolean},
    {"preview/isPreviewSwitchPanel", "preview", "IsPreviewSwitchPanel", K::Boolean},
    {"preview/previewBackgroundColor", "preview", "PreviewBackgroundColor", K::Colour},
    {"preview/PreviewScale", "preview", "PreviewScale", K::Float},

    {"project/exportApp/isOpenFloder", "export", "IsAppAfterOpenFolder", K::Boolean},
    {"project/exportApp/filePath", "export", "AppTargetDir", K::Text},
    {"project/exportApp/isExportMacApp", "export", "IsAppExportMacApp", K::Boolean},
    {"project/exportApp/isExportWinApp", "export", "IsAppExportWinApp", K::Boolean},
    {"project/exportApp/showControllerPanel", "export", "IsAppShowControllerPanel", K::Boolean},
    {"project/export/filePath", "export", "PicTargetDir", K::Text},
    {"project/export/zoomScale", "export", "PicZoomScale", K::Number},
    {"project/export/isTransparent", "export", "IsPicTransparent", K::Boolean},
    {"project/export/isOpenFloder", "export", "IsPicAfterOpenFolder", K::Boolean},
    {"project/export/isDisplayEquipment", "export", "IsPicDisplayEquipment", K::Boolean},
    {"project/export/isAddPageNumber", "export", "IsPicAddPageNumber", K::Boolean},
    {"project/export/isAllProject", "export", "IsPicAllProject", K::Boolean},
    {"project/export/isAddBorder", "export", "IsPicAddBorder", K::Boolean},
    {"project/export/isIncludeChildPage", "export", "IsPicIncludeChildPage", K::Boolean},
    {"project/export/isOverrideSave", "export", "IsPicOverrideSavePicture", K::Boolean},
    {"project/export/isEffectiveArea", "export", "IsPicEffectiveArea", K::Boolean},
    {"project/export/marginLeft", "export", "PicMarginLeft", K::Number},
    {"project/export/marginRight", "export", "PicMarginRight", K::Number},
    {"project/export/marginTop", "export", "PicMarginTop", K::Number},
    {"project/export/marginBottom", "export", "PicMarginBottom", K::Number},
    {"project/export/includeOutComs", "export", "IsPicIncludeOutComs", K::Boolean},
    {"project/export/includeCommentComs", "export", "IsPicIncludeCommentComs", K::Boolean},
    {"project/export/exportPictureType", "export", "PicPictureExtension", K::Text},
    {"project/export/exportPictureQuality", "export", "PicPictureQuality", K::Number},
    {"project/exportHtml/isExportZipFile", "export", "IsHtmlCompressZip", K::Boolean},
    {"project/exportHtml/BackgroundColor", "export", "HtmlBackgroundColor", K::Colour},
    {"project/exportHtml/isOpenFloder", "export", "IsHtmlAfterOpenFolder", K::Boolean},
    {"project/exportHtml/isShowControlPanel", "export", "IsHtmlShowControllerPanel", K::Boolean},
    {"project/exportHtml/isShowiOSGuide", "export", "IsHtmlShowIOSGuide", K::Boolean},
    {"project/exportHtml/isShowQRCode", "export", "IsHtmlShowQRCode", K::Boolean},
    {"project/exportHtml/filePath", "export", "HtmlTargetDir", K::Text},
    {"project/exportHtml/ShellOS", "export", "HtmlShellOS", K::Text},
    {"project/exportHtml/isShowInvitationInfo", "export", "IsHtmlShowInvitationInfo", K::Boolean},
    {"app/ExportProjectTreeOpenFolder", "export", "IsTreeAfterOpenFolder", K::Boolean},
    {"app/ExportProjectTreeOpenFile", "export", "IsTreeAfterOpenFile", K::Boolean},
    {"app/exportProjectTreeBackgroundColor", "export", "TreeBackgroundColor", K::Colour},
    {"app/exportProjectTreeShowBackgroundColor", "export", "IsTreeShowBackgrondColor", K::Boolean},
    {"app/exportProjectTreeBackgroundTheme", "export", "TreeBackgroundTheme", K::Number},
    {"app/exportProjectTreeGradient", "export", "IsTreeGradient", K::Boolean},
};

// The position of a name is the old integer, so names must not be reordered: in previewZoomMode 0
// is "PzNoScale" and 2 is "PzMiddle". A name added at the end also becomes the new fallback for
// values out of range.
const TOrdinalRow kOrdinalRows[] = {
    {"pageworker/rulerMode", "worker", "RulerMode", {"rmPixel", "rmPercent"}},
    {"preview/previewZoomMode", "preview", "PreviewZoomMode", {"PzNoScale", "PzFit", "PzMiddle", "PzSmall"}},
    {"preview/shellOS", "preview", "PreviewShellOS", {"SoIOS", "SoAndroid"}},
    {"preview/ShellDrawMode", "preview", "PreviewShellDrawMode", {"SmNormal", "SmWireframe", "SmNone"}},
    {"app/ExportProjectTreeScope", "export", "TreeExportScope", {"esSelNodes", "esWhole"}},
};

// ---- reading the old document ------------------------------------------------------

// The first pair whose name equals key without regard to ASCII letter case.
const Value* FindNoCase(const Value& object, const QByteArray& key)
{
    // RapidJSON allows member access on objects only. This test also lets FindPath step onto a
    // number or text halfway down a path and simply get "not found".
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        // The lengths are compared first because qstrnicmp looks at no more than the given count
        // of characters; without that, "gridSize" would also match a longer name that starts with
        // it.
        if (it->name.GetStringLength() == rapidjson::SizeType(key.size())
            && qstrnicmp(it->name.GetString(), key.constData(), qsizetype(key.size())) == 0)
            return &it->value;
    }
    return nullptr;
}

// Walks one object level per path part, so "project/export/zoomScale" looks up "project", then
// "export" inside it, then "zoomScale". The result points into root's document and is valid only
// as long as that document lives unchanged.
const Value* FindPath(const Value& root, const char* path)
{
    const Value* node = &root;
    for (const QByteArray& key : QByteArray(path).split('/')) {
        // A missing level ends the walk at once; the next round would otherwise dereference null.
        node = FindNoCase(*node, key);
        if (!node)
            return nullptr;
    }
    return node;
}

// Accepts a JSON boolean, a number (0 is false, 1 or -1 is true) or the words true and false in
// any letter case. Other text, such as "1" or "yes", and null give no value, so the row is skipped
// rather than set to false.
std::optional<bool> ReadBoolean(const Value& value)
{
    if (value.IsBool())
        return value.GetBool();
    if (value.IsNumber())
        return value.GetDouble() != 0;
    if (value.IsString()) {
        // The copy gives qstricmp a terminated string of exactly the JSON length.
        const QByteArray text(value.GetString(), qsizetype(value.GetStringLength()));
        if (qstricmp(text.constData(), "true") == 0)
            return true;
        if (qstricmp(text.constData(), "false") == 0)
            return false;
    }
    return std::nullopt;
}

// Takes whole numbers as they are, cuts fractions off towards zero (2.7 gives 2, -2.7 gives -2)
// and parses decimal text. Booleans, null, objects and whole numbers beyond the qint64 range give
// no value.
std::optional<qint64> ReadInteger(const Value& value)
{
    if (value.IsInt64())
        return value.GetInt64();
    if (value.IsDouble()) {
        const double d = std::trunc(value.GetDouble());
        // Converting a double that qint64 cannot hold is undefined in C++. The bound 9.0e18 lies
        // just under the limit of about 9.22e18, so 1e300 is refused here before the cast.
        if (std::isfinite(d) && std::abs(d) < 9.0e18)
            return qint64(d);
        return std::nullopt;
    }
    if (value.IsString()) {
        bool ok = false;
        // Surrounding blanks are allowed, but the rest must be a whole number: " 12 " gives 12,
        // while "12.5" fails and gives no value.
        const qint64 n = QByteArray(value.GetString(), qsizetype(value.GetStringLength())).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// Older files may hold a colour as a signed 32-bit number.
std::optional<qint64> ReadColour(const Value& value)
{
    const std::optional<qint64> n = ReadInteger(value);
    // The accepted range joins the signed and the unsigned 32-bit ranges, -2147483648 to
    // 4294967295. Anything outside fits neither form and is dropped.
    if (!n || *n < qint64(INT32_MIN) || *n > qint64(UINT32_MAX))
        return std::nullopt;
    // Adding 2^32 turns a negative number into the unsigned number with the same 32 bits: -1
    // becomes 4294967295 and -16777216 becomes 4278190080. The shift is done in 64 bits, as it
    // would overflow an int.
    return *n < 0 ? *n + (qint64(1) << 32) : *n;
}

// Gives a text for each scalar except null; null, arrays and objects give no value. Besides the
// Text and Password rows, NeedsOptionsMigration uses it to read the version.
std::optional<QString> ReadText(const Value& value)
{
    if (value.IsString())
        return QString::fromUtf8(value.GetString(), qsizetype(value.GetStringLength()));
    // Must stay ahead of the IsNumber branch, which is true for integers too and goes through
    // double: 9007199254740993 would come out as a neighbouring number there.
    if (value.IsInt64())
        return QString::number(value.GetInt64());
    if (value.IsNumber())
        return FloatToTextInvariant(value.GetDouble());
    if (value.IsBool())
        return value.GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// ---- writing the new document ------------------------------------------------------

class TNewDocument {
public:
    // Must hold a JSON object before the first Set call, since a new Document is null and has no
    // members to search. Its allocator owns the names and texts added below.
    Document Json;

    // Overwrites the pair when the key exists, otherwise appends it. The value is moved, as
    // RapidJSON values cannot be copied by assignment, and any memory it owns must come from
    // Json's allocator.
    void Set(const char* section, const char* key, Value&& value)
    {
        // The cast gives both branches the same type, so the result is a reference to the document
        // itself and not to a temporary.
        Value& target = *section ? Section(section) : static_cast<Value&>(Json);
        // FindMember compares names exactly, letter case included, unlike FindNoCase on the
        // reading side.
        if (const auto it = target.FindMember(key); it != target.MemberEnd())
            it->value = std::move(value);
        else
            target.AddMember(Value(key, Json.GetAllocator()), std::move(value), Json.GetAllocator());
    }
    void SetText(const char* section, const char* key, const QString& text)
    {
        // The Value constructor that takes an allocator copies the bytes, so this local buffer may
        // end with the call.
        const QByteArray utf8 = text.toUtf8();
        Set(section, key, Value(utf8.constData(), rapidjson::SizeType(utf8.size()), Json.GetAllocator()));
    }
    void SetBoolean(const char* section, const char* key, bool value)
    {
        // Stored as a JSON string, not as a JSON boolean; ReadBoolean would accept either form.
        SetText(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // The cast picks RapidJSON's int64_t constructor. Where int64_t is long, a qint64 (long long)
    // matches no constructor exactly and the call would be ambiguous.
    void SetNumber(const char* section, const char* key, qint64 value) { Set(section, key, Value(int64_t(value))); }

    // Replaces any "version" pair, whatever its letter case, by "Version".
    void SetVersion()
    {
        // Every spelling has to go, because NeedsOptionsMigration takes the first match in any
        // letter case. If an empty "version" stayed ahead of the new "Version", it would be found
        // first and the migration would run again.
        for (auto it = Json.MemberBegin(); it != Json.MemberEnd();) {
            // EraseMember returns the position after the erased pair, so the iterator advances
            // only in the other branch; advancing in both would skip a pair.
            if (qstricmp(it->name.GetString(), "version") == 0)
                it = Json.EraseMember(it);
            else
                ++it;
        }
        SetText("", "Version", QStringLiteral("1.0"));
    }

private:
    // Finds or creates the object of a section. The reference holds only until another member is
    // added to the top level, since that may move the members; Set uses it at once.
    Value& Section(const char* name)
    {
        auto it = Json.FindMember(name);
        if (it == Json.MemberEnd()) {
            Json.AddMember(Value(name, Json.GetAllocator()), Value(rapidjson::kObjectType), Json.GetAllocator());
            // Adding may have moved the member array, so the old iterator is no longer usable. The
            // new pair is the last one.
            it = Json.MemberEnd() - 1;
        } else if (!it->value.IsObject()) {
            // A section that holds something else, for example "proxy": 5, is replaced by an empty
            // object, because a member can only be added to an object.
            it->value.SetObject();
        }
        return it->value;
    }
};

// Copies one setting if it is present and readable. Otherwise the target is left as it is: a value
// already in the new file stays, and an absent one stays absent, which leaves the choice to the
// options loader.
void CopyRow(const Value& old, const TRow& row, TNewDocument& target)
{
    const Value* value = FindPath(old, row.OldPath);
    if (!value)
        return;
    switch (row.Kind) {
    case TRowKind::Boolean:
        if (const auto b = ReadBoolean(*value))
            target.SetBoolean(row.NewSection, row.NewKey, *b);
        break;
    case TRowKind::Number:
        if (const auto n = ReadInteger(*value))
            target.SetNumber(row.NewSection, row.NewKey, *n);
        break;
    case TRowKind::Float:
        // A zoom factor: read as an integer it would lose its fraction.
        if (value->IsNumber())
            target.Set(row.NewSection, row.NewKey, Value(value->GetDouble()));
        break;
    case TRowKind::Colour:
        if (const auto n = ReadColour(*value))
            target.SetNumber(row.NewSection, row.NewKey, *n);
        break;
    case TRowKind::Text:
        if (const auto text = ReadText(*value))
            target.SetText(row.NewSection, row.NewKey, *text);
        break;
    // Read like a text, so a password stored as the number 1234 becomes "1234" first. What goes
    // into the new file is the result of EncodePassword.
    case TRowKind::Password:
        if (const auto text = ReadText(*value))
            target.SetText(row.NewSection, row.NewKey, TProxyData::EncodePassword(*text));
        break;
    }
}

// Missing and unreadable values both end in an empty optional and write nothing. That differs from
// a readable number out of range, which does write the last name.
void CopyOrdinalRow(const Value& old, const TOrdinalRow& row, TNewDocument& target)
{
    const Value* value = FindPath(old, row.OldPath);
    const std::optional<qint64> n = value ? ReadInteger(*value) : std::nullopt;
    if (!n)
        return;
    // The list must not be empty, or last would be -1 and at() would be called out of range.
    const qint64 last = row.Names.size() - 1;
    // With the four names of previewZoomMode last is 3: 1 gives "PzFit", 3 gives "PzSmall", and so
    // do 7 and -1.
    target.SetText(row.NewSection, row.NewKey, row.Names.at(*n >= 0 && *n < last ? *n : last));
}

// Forms the text of a point or size, for example "(300,200)". Chaining arg is harmless here
// because a number never contains a percent sign.
QString PairText(qint64 x, qint64 y)
{
    return QStringLiteral("(%1,%2)").arg(x).arg(y);
}

// Accepts null, so the result of a lookup can be passed on directly. Missing and unreadable values
// both become 0.
qint64 IntegerOr0(const Value* value)
{
    return value ? ReadInteger(*value).value_or(0) : 0;
}

// Handles the settings that join two old values into one text, which the one-to-one rows cannot
// express.
void CopyPoints(const Value& old, TNewDocument& target)
{
    const Value* size = FindPath(old, "crop/size");
    // The size is written as soon as the object exists, with 0 for an absent side: {"width": 300}
    // gives "(300,0)".
    if (size && size->IsObject())
        target.SetText(
            "", "CropSize", PairText(IntegerOr0(FindNoCase(*size, "width")), IntegerOr0(FindNoCase(*size, "height"))));
    // X decides whether the position is written at all. With X 40 and no Y the result is "(40,0)";
    // with Y alone nothing is written.
    if (const Value* x = FindPath(old, "app/PreviewControllerQuickToolbarPosX"))
        target.SetText("preview", "ControllerQuickToolBarPos",
                       PairText(IntegerOr0(x), IntegerOr0(FindPath(old, "app/PreviewControllerQuickToolbarPosY"))));
}

// ---- files -------------------------------------------------------------------------

QString OldFileIn(const QString& folder)
{
    return folder + QStringLiteral("/options.vko");
}

// Has to name the same file as AppOptionFileName does for the data folder, since the loader reads
// there what is saved here.
QString NewFileIn(const QString& folder)
{
    return folder + QStringLiteral("/options2.vko");
}

// Raises EPlainError when the file cannot be read or holds no JSON object.
Document ParseFile(const QString& fileName)
{
    QFile file(fileName);
    // The system's reason for the failure travels in the exception, so MigrateOldOptions can log
    // it.
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(file.errorString());
    return ParseSettingsObject(SettingsTextToUtf8(file.readAll()));
}

// Works in memory up to the last line. An exception from either parse therefore leaves both files
// untouched.
void Migrate(const QString& folder)
{
    // Stays alive for the whole function because the values found by FindPath point into it.
    const Document old = ParseFile(OldFileIn(folder));
    TNewDocument target;
    // An existing new file is the base, so keys that no row mentions survive, while a setting
    // found in the old file replaces the one already there.
    if (QFile::exists(NewFileIn(folder)))
        target.Json = ParseFile(NewFileIn(folder));
    else
        target.Json.SetObject();
    for (const TRow& row : kRows)
        CopyRow(old, row, target);
    for (const TOrdinalRow& row : kOrdinalRows)
        CopyOrdinalRow(old, row, target);
    CopyPoints(old, target);
    // Set before saving, so that the version reaches the file in the same write as the migrated
    // values and never ahead of them.
    target.SetVersion();
    SaveFileAtomically(NewFileIn(folder), JsonToIndentedText(target.Json));
}

} // namespace

bool NeedsOptionsMigration(const QString& dataFolder)
{
    // Also true when no old file exists either, as on a first start; MigrateOldOptions then
    // returns without creating anything.
    if (!QFile::exists(NewFileIn(dataFolder)))
        return true;
    try {
        const Document document = ParseFile(NewFileIn(dataFolder));
        const Value* version = FindNoCase(document, "version");
        const std::optional<QString> text = version ? ReadText(*version) : std::nullopt;
        // A numeric version counts as well, as ReadText turns 1 into "1". A version that is null
        // or an empty text still asks for the migration.
        return !text || text->isEmpty();
    } catch (const EPlainError&) {
        return false;
    }
}

void MigrateOldOptions(const QString& dataFolder)
{
    if (!QFile::exists(OldFileIn(dataFolder)))
        return;
    // Catches std::exception, so that a failed migration ends in a log entry and AppOption can go
    // on to load the options file.
    try {
        Migrate(dataFolder);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("The settings of the older version in %1 cannot be migrated: %2")
                                          .arg(dataFolder, QString::fromUtf8(e.what())));
    }
}
