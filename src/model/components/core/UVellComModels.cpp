/*
 * Turns the JSON catalogue into models and answers lookups by type ID, platform, search text and
 * recent use. Init clears everything and sets the skin; it has to come before Load or
 * LoadFromText, because a model takes its skin when it is made. Parsing then fills FAllModels,
 * builds the search entries and filters the models by platform. FAllModels alone owns the models:
 * the platform list, the history and the search entries hold plain pointers into it. Thumbnails
 * and sizes are read with the model, the larger kind picture only when GetModel first asks for it.
 */
#include "model/components/core/UVellComModels.h"

#include "model/components/core/UVellComDefaultDataJson.h"
#include "model/components/core/UVellComModelsPictures.h"

#include "base/core/Error.h"
#include "base/utils/UGraphicUtils.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UMessageID.h"

#include <QMetaEnum>

namespace {

// Exact value names only: the resource is matched as written.
template <class E>
std::optional<E> EnumByExactName(const QString& name)
{
    // The comparison is case-sensitive: "MtWeb" gives TVellPlatform::MtWeb, while "mtweb" gives
    // nothing.
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i)
        if (name == QLatin1String(meta.key(i)))
            return E(meta.value(i));
    return std::nullopt;
}

QRectF RectFromMembers(const rapidjson::Value& element)
{
    const qreal left = ComJson::Float(element, "left");
    const qreal top = ComJson::Float(element, "top");
    // Built from two corners, because the data gives right and bottom as positions, not sizes.
    // Left 10, top 4, right 30 and bottom 20 make a rectangle 20 wide and 16 high.
    return QRectF(QPointF(left, top), QPointF(ComJson::Float(element, "right"), ComJson::Float(element, "bottom")));
}

const char* SkinArrayName(TVellComponentSkinType skin)
{
    switch (skin) {
    case TVellComponentSkinType::McSketch: return "sketch";
    case TVellComponentSkinType::McWireframe: return "wireframe";
    // Other skins, such as McNone, have no array, and SkinArray passes the null on as "no assets".
    default: return nullptr;
    }
}

// What the owner "all" stands for in ReadPlatforms. A platform added to the enumeration must be
// added here as well.
const TVellPlatform AllPlatforms[] = {TVellPlatform::MtMobile, TVellPlatform::MtPad,     TVellPlatform::MtWeb,
                                      TVellPlatform::MtDesktop, TVellPlatform::MtBlank, TVellPlatform::MtCustom};

// Unlike SkinArrayName this has no empty answer: skins other than McSketch share the wireframe
// folder.
QString SkinFolderName(TVellComponentSkinType skin)
{
    return skin == TVellComponentSkinType::McSketch ? QStringLiteral("sketch") : QStringLiteral("wireframe");
}

} // namespace

QString ComThumbsFolder(TVellComponentSkinType skin)
{
    return QStringLiteral("thumbs/") + SkinFolderName(skin);
}

QString ComPicturesFolder(TVellComponentSkinType skin)
{
    return QStringLiteral("components/") + SkinFolderName(skin);
}

// ---- TVellModelAssetData ----

TVellModelAssetData::TVellModelAssetData(const rapidjson::Value& element, TVellComponentSkinType skin)
    : FSourceID(ComJson::Text(element, "source"))
    , FScale9(RectFromMembers(element))
    , FSkin(skin)
{
    // Copied with FData's own allocator, so Data() does not depend on the element passed in.
    FData.CopyFrom(element, FData.GetAllocator());
}

QImage TVellModelAssetData::GetResourceBitmap() const
{
    // The shared store is asked first, so the picture file is read only when no bitmap is stored
    // under this source ID.
    TComBitmapStore& store = TComBitmapStore::Instance();
    if (store.Contains(FSourceID))
        return store.Get(FSourceID);
    const QImage bitmap = LoadComPicture(ComPicturesFolder(FSkin) + QLatin1Char('/') + RemoveFileExt(FSourceID));
    store.Put(FSourceID, bitmap);
    return bitmap;
}

// ---- TVellComModel ----

TVellComModel::TVellComModel(const rapidjson::Value& data, TVellComponentSkinType skin)
    : FSkin(skin)
{
    // The order matters: the later steps read FData, and LoadThumbnails needs both FTypeID and
    // FClassify. Reading the category after the thumbnails would give kinds without their own
    // picture the "generic_other" one.
    FData.CopyFrom(data, FData.GetAllocator());
    FTypeID = ComJson::Text(FData, "ID");
    ReadClassify();
    ReadPlatforms();
    LoadThumbnails();
    ReadAssets();
    ReadMadeValues();
}

void TVellComModel::ReadMadeValues()
{
    // The enumeration's number is the array index, so MtCustom must stay the highest platform
    // value for PlatformCount to cover them.
    for (int p = 0; p < PlatformCount; ++p) {
        const auto platform = TVellPlatform(p);
        FPlatformValues[p] = {PlatformInt(platform, "measureWidth"), PlatformInt(platform, "measureHeight")};
    }
    FPadding = QMarginsF(ComJson::Int(FData, "paddingLeft"), ComJson::Int(FData, "paddingTop"),
                         ComJson::Int(FData, "paddingRight"), ComJson::Int(FData, "paddingBottom"));
    FTextColor = HexColor("textColor", 0);
    const double alpha = ComJson::Float(FData, "textAlpha");
    // A textAlpha of 0 counts as not given and becomes 1; 0.5 stays 0.5. A kind therefore cannot
    // ask for fully transparent text this way.
    FTextAlpha = alpha != 0 ? alpha : 1;
    FIsParseText = ComJson::Bool(FData, "isParseText");
}

TVellComModel::~TVellComModel() = default;

void TVellComModel::LoadThumbnails()
{
    const QString folder = ComThumbsFolder(FSkin) + QLatin1Char('/');
    // Picture names are lower case: the type ID "Button" in the sketch skin looks for
    // "thumbs/sketch/button".
    QString path = folder + FTypeID.toLower();
    if (!ComPictureExists(path)) {
        // Kinds without a look of their own share their category's picture.
        const QString category = FClassify ? EnumToText(*FClassify) : QString();
        path = folder + QStringLiteral("generic_") + (category.isEmpty() ? QStringLiteral("other") : category.toLower());
    }
    FThumbBmp = LoadComPicture(path);
    // Uses the path chosen above, so a kind that fell back to a generic picture also gets the
    // generic "_2x" one.
    if (ComJson::Bool(FData, "use-2x"))
        FThumbBmp2x = LoadComPicture(path + QStringLiteral("_2x"));
}

void TVellComModel::ReadAssets()
{
    const rapidjson::Value* assets = SkinArray();
    if (!assets)
        return;
    // Elements without a "source" are skipped, so positions in FAssetDatas can differ from those
    // in the JSON array. LoadAssetPicture reads the array itself for that reason-independent first
    // element.
    for (const rapidjson::Value& element : assets->GetArray())
        if (ComJson::Find(element, "source"))
            FAssetDatas.push_back(std::make_unique<TVellModelAssetData>(element, FSkin));
}

void TVellComModel::ReadPlatforms()
{
    const rapidjson::Value* platforms = ComJson::Array(FData, "platform");
    // Without the array no platform is included, and SetPlatforms then has none to match the kind
    // by.
    if (!platforms)
        return;
    for (const rapidjson::Value& element : platforms->GetArray()) {
        const QString owner = ComJson::Text(element, "owner");
        if (owner == QLatin1String("all")) {
            for (const TVellPlatform platform : AllPlatforms)
                FSupportPlatforms.Include(platform);
            return;
        }
        // An unknown owner is passed over and the remaining ones still count.
        if (const auto platform = EnumByExactName<TVellPlatform>(owner))
            FSupportPlatforms.Include(*platform);
    }
}

void TVellComModel::ReadClassify()
{
    // An unknown owner leaves the category unset. Such a kind still loads, but
    // LoadQuickSearchEntry gives it no search entry.
    if (const rapidjson::Value* classify = ComJson::Object(FData, "classify"))
        FClassify = EnumByExactName<TVellComsClassify>(ComJson::Text(*classify, "owner"));
}

// Callers must check for null and, before taking the first element, for an empty array.
const rapidjson::Value* TVellComModel::SkinArray() const
{
    const char* name = SkinArrayName(FSkin);
    return name ? ComJson::Array(FData, name) : nullptr;
}

QString TVellComModel::GetDisplayName()
{
    // Two caches work here: ResetDisplayName drops the text but keeps the message ID, so after a
    // language change only the text is fetched again.
    if (FDisplayName.isEmpty()) {
        if (!FDisplayNameID) {
            QString key = QStringLiteral("msgComTitle") + FTypeID;
            // Drops the characters that a message name cannot hold: "Check Box(Group)" gives
            // "msgComTitleCheckBoxGroup".
            key.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
            TVellMessageID id{};
            // While the catalogue loads, this exception passes through LoadQuickSearchEntry and
            // makes LoadFromText return false.
            if (!MessageIdFromName(key, id))
                throw EPlainError(QStringLiteral("Display name is null."));
            FDisplayNameID = id;
        }
        FDisplayName = MessageText(*FDisplayNameID);
    }
    return FDisplayName;
}

void TVellComModel::LoadAssetPicture()
{
    // Set before the early returns, so a kind without a picture is not tried again at each
    // GetModel.
    FAssetLoaded = true;
    const rapidjson::Value* assets = SkinArray();
    if (!assets || assets->Empty())
        return;
    const QString bg = ComJson::Text((*assets)[0], "bg");
    if (bg.isEmpty())
        return;
    FAssetBmp = LoadComPicture(ComPicturesFolder(FSkin) + QLatin1Char('/') + RemoveFileExt(bg));
    const QRectF content = GetScale9ContentRect();
    // A centre without width or height cannot be stretched, so the nine parts then stay empty.
    if (content.width() != 0 && content.height() != 0)
        SetNineParts(content, QSizeF(FAssetBmp.size()));
}

// Cuts the picture along the four edges of the centre. A 30 by 20 picture with its centre from
// (10, 5) to (20, 15) gives FL at (0, 5) sized 10 by 10, FT at (10, 0) sized 10 by 5 and FRB at
// (20, 15) sized 10 by 5. The centre is not stored; GetScale9ContentRect supplies it.
void TVellComModel::SetNineParts(const QRectF& content, const QSizeF& picture)
{
    const qreal l = content.left(), t = content.top(), r = content.right(), b = content.bottom();
    const qreal w = picture.width(), h = picture.height();
    FL = QRectF(0, t, l, b - t);
    FR = QRectF(r, t, w - r, b - t);
    FT = QRectF(l, 0, r - l, t);
    FB = QRectF(l, b, r - l, h - b);
    FLT = QRectF(0, 0, l, t);
    FLB = QRectF(0, b, l, h - b);
    FRT = QRectF(r, 0, w - r, t);
    FRB = QRectF(r, b, w - r, h - b);
}

QRectF TVellComModel::GetScale9ContentRect() const
{
    const rapidjson::Value* assets = SkinArray();
    if (!assets || assets->Empty() || ComJson::Text((*assets)[0], "bg").isEmpty())
        return QRectF();
    return RectFromMembers((*assets)[0]);
}

const rapidjson::Value* TVellComModel::PlatformObject(TVellPlatform APlatform) const
{
    // Phones and pads share the "mobile" object. MtCustom has none, so PlatformInt falls back to
    // the values of the kind itself.
    switch (APlatform) {
    case TVellPlatform::MtMobile:
    case TVellPlatform::MtPad: return ComJson::Object(FData, "mobile");
    case TVellPlatform::MtWeb: return ComJson::Object(FData, "web");
    case TVellPlatform::MtDesktop: return ComJson::Object(FData, "desktop");
    case TVellPlatform::MtBlank: return ComJson::Object(FData, "blank");
    default: return nullptr;
    }
}

int TVellComModel::PlatformInt(TVellPlatform APlatform, const char* name) const
{
    const rapidjson::Value* own = PlatformObject(APlatform);
    const qint64 value = own ? ComJson::Int(*own, name) : 0;
    // A platform value of 0 counts as not given: 0 under "web" with 120 on the kind itself gives
    // 120.
    return int(value != 0 ? value : ComJson::Int(FData, name));
}

// A value outside the enumeration is looked up as it always was.
int TVellComModel::GetMeasureWidthByPlatform(TVellPlatform APlatform) const
{
    const int p = int(APlatform);
    // The range check guards the array index; outside it PlatformObject finds nothing and the
    // kind's own value is returned.
    return p >= 0 && p < PlatformCount ? FPlatformValues[p].MeasureWidth : PlatformInt(APlatform, "measureWidth");
}

int TVellComModel::GetMeasureHeightByPlatform(TVellPlatform APlatform) const
{
    const int p = int(APlatform);
    return p >= 0 && p < PlatformCount ? FPlatformValues[p].MeasureHeight : PlatformInt(APlatform, "measureHeight");
}

Fmx::TAlphaColor TVellComModel::HexColor(const char* name, Fmx::TAlphaColor def) const
{
    const QString text = ComJson::Text(FData, name);
    bool ok = false;
    // The text is read as hexadecimal with the alpha first: "FF41C7DB" gives 0xFF41C7DB, while
    // "41C7DB" has alpha 0. Text that is no hexadecimal number, such as one starting with "#",
    // gives def.
    const qulonglong value = text.toULongLong(&ok, 16);
    return ok ? Fmx::TAlphaColor(value) : def;
}

Fmx::TAlphaColor TVellComModel::GetTextColor() const
{
    return FTextColor;
}

Fmx::TAlphaColor TVellComModel::GetInterlaceColor() const
{
    // Parsed anew at each call, unlike the text colour, which ReadMadeValues keeps.
    return HexColor("interlaceColor", 0);
}

double TVellComModel::GetTextAlpha() const
{
    return FTextAlpha;
}

bool TVellComModel::GetIsParseText() const
{
    return FIsParseText;
}

QMarginsF TVellComModel::GetPadding() const
{
    return FPadding;
}

// ---- TVellComModelManager ----

TVellComModelManager::TSearchData::TSearchData(TVellComModel* model, const QString& matchContent)
    : FMacthContent(matchContent)
    , FComModel(model)
{
}

TVellComModelManager::TVellComModelManager() = default;

TVellComModelManager::~TVellComModelManager() = default;

void TVellComModelManager::Init(TVellComponentSkinType skin)
{
    // The old models belong to the old skin and must go. The catalogue stays empty until the next
    // load, but the chosen platform and the locale source survive.
    Clear();
    FComponentSkinType = skin;
    const QString commons = ComPicturesFolder(skin) + QStringLiteral("/commons/");
    FSeparatorBmp = LoadComPicture(commons + QStringLiteral("separator"));
    FCheckMarkBmp = LoadComPicture(commons + QStringLiteral("CheckMark"));
    FDotBmp = LoadComPicture(commons + QStringLiteral("Dot"));
    FHLineBmp = LoadComPicture(commons + QStringLiteral("HLine_1"));
    FVLineBmp = LoadComPicture(commons + QStringLiteral("VLine_1"));
}

void TVellComModelManager::Clear()
{
    FSeparatorBmp = FCheckMarkBmp = FDotBmp = FHLineBmp = FVLineBmp = QImage();
    // The lists of plain pointers are emptied before FAllModels destroys the models. Models and
    // search entries that callers still hold must not be used after this.
    FHistoryModels.clear();
    FSearchDict.clear();
    FModels.clear();
    FAllModels.clear();
}

bool TVellComModelManager::Load()
{
    QByteArray text;
    try {
        text = CreateRCDataStream(QString::fromLatin1(ComModelsResourceName))->readAll();
    } catch (...) {
        return false;
    }
    return LoadFromText(text);
}

// Adds to the models already there, so call Init or Clear first for a fresh catalogue. With a
// repeated type ID FindModel returns the earlier model.
bool TVellComModelManager::LoadFromText(const QByteArray& jsonText)
{
    try {
        ParseModels(jsonText);
        return true;
    } catch (...) {
        return false;
    }
}

void TVellComModelManager::ParseModels(const QByteArray& jsonText)
{
    const rapidjson::Document document = ComJson::Parse(jsonText);
    const rapidjson::Value* models = ComJson::Array(document, "comModels");
    if (!models)
        throw EJsonError(QStringLiteral("The component catalogue has no \"comModels\"."));
    for (const rapidjson::Value& element : models->GetArray()) {
        if (!element.IsObject())
            throw EJsonError(QStringLiteral("A component catalogue entry is no object."));
        FAllModels.push_back(std::make_unique<TVellComModel>(element, FComponentSkinType));
    }
    // Covers the models of all platforms, so a later SetPlatforms needs no new search entries.
    LoadQuickSearchEntry();
    // Applies the platform chosen earlier to the new models; until this runs they are missing from
    // Models().
    SetPlatforms(FPlatform);
}

TVellComModel* TVellComModelManager::FindModel(const QString& TypeID) const
{
    for (const auto& model : FAllModels)
        if (model->TypeID() == TypeID)
            return model.get();
    return nullptr;
}

TVellComModel* TVellComModelManager::GetModel(const QString& TypeID)
{
    TVellComModel* model = FindModel(TypeID);
    // The picture is loaded here and not in FindModel, so AddHistory can look a kind up without
    // reading a file.
    if (model && !model->IsAssetLoaded())
        model->LoadAssetPicture();
    return model;
}

void TVellComModelManager::SetPlatforms(TVellPlatform platform)
{
    FPlatform = platform;
    FModels.clear();
    for (const auto& model : FAllModels)
        if (model->SupportPlatforms().Contains(platform))
            FModels.append(model.get());
}

TVellLanguageLocale TVellComModelManager::CurrentLocale() const
{
    return FLocaleSource ? FLocaleSource() : LanguageManager().CurrentLocale();
}

QString TVellComModelManager::MatchContentOf(TVellComModel& model) const
{
    const QString displayName = model.GetDisplayName();
    // Outside Chinese the display name alone is searched.
    if (CurrentLocale() != TVellLanguageLocale::mslChinese)
        return displayName;
    const QString initials = TextToPinyinInitials(displayName);
    QString match = model.TypeID() + QLatin1Char(',') + initials;
    // Initials starting with "d" are also entered with "t": type ID "Menu" with initials "dh"
    // gives "Menu,dh,th," followed by the display name and the "searchText" of the kind.
    if (initials.startsWith(QLatin1Char('d'), Qt::CaseInsensitive))
        match += QStringLiteral(",t") + initials.mid(1);
    match += QLatin1Char(',') + displayName + QLatin1Char(',') + ComJson::Text(model.Data(), "searchText");
    return match;
}

void TVellComModelManager::LoadQuickSearchEntry()
{
    FSearchDict.clear();
    // The match text is fixed here in the current language. After a language change call
    // ResetComModelDispalyName first and then this, or searches still run on the old names.
    for (const auto& model : FAllModels)
        if (model->ComClassify())
            FSearchDict.insert(model.get(), std::make_shared<TSearchData>(model.get(), MatchContentOf(*model)));
}

void TVellComModelManager::ResetComModelDispalyName()
{
    for (const auto& model : FAllModels)
        model->ResetDisplayName();
}

std::shared_ptr<TVellComModelManager::TSearchData> TVellComModelManager::GetItem(int Index) const
{
    // The index counts within the current platform's list, so SetPlatforms changes what it refers
    // to.
    if (Index < 0 || Index >= FModels.size())
        return nullptr;
    return FSearchDict.value(FModels[Index]);
}

void TVellComModelManager::AddHistory(const QString& ID)
{
    for (int i = 0; i < FHistoryModels.size(); ++i) {
        if (FHistoryModels[i]->TypeID() != ID)
            continue;
        // The kind is already the newest, so the order stays as it is.
        if (i == 0)
            return;
        FHistoryModels.removeAt(i);
        break;
    }
    // Makes room before the new entry goes in front: a full list of 12 drops to 11 and returns to
    // 12. A kind taken out above has already freed its place, so nothing else is dropped.
    if (FHistoryModels.size() > ComHistoryCapacity - 1)
        FHistoryModels.removeLast();
    if (TVellComModel* model = FindModel(ID))
        FHistoryModels.prepend(model);
}

QString TVellComModelManager::FontFamily() const
{
    // The handwriting font below is thus left to skins other than wireframe in languages other
    // than Chinese.
    if (FComponentSkinType == TVellComponentSkinType::McWireframe || CurrentLocale() == TVellLanguageLocale::mslChinese)
        return GetSystemFontFamily();
    return QStringLiteral("Segoe Print");
}

Fmx::TAlphaColor TVellComModelManager::DefaultSelectedColor() const
{
    return FComponentSkinType == TVellComponentSkinType::McSketch ? 0xFFCCCCCC : 0xFF41C7DB;
}

TVellComModelManager& ComModelManager()
{
    // Made at the first call and kept until the program ends. It starts out empty, so Init and
    // Load must run before kinds can be found.
    static TVellComModelManager manager;
    return manager;
}
