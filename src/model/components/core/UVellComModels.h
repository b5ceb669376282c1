#pragma once
// The component catalogue: every kind the user can pick, read once from the
// built-in resource "comsModel". A kind's entry gives its palette category,
// the platforms offering it, its thumbnail, the kind picture with its
// nine-part stretch layout, its default sizes, text size and colours, and its
// display name in the current language. The catalogue also supplies the
// palette's quick search and keeps the recently used kinds.
#include "model/components/core/UVellTypes.h"

#include "base/core/Types.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TBrush.h"

#include <rapidjson/document.h>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One picture of a kind for the current skin (an element of "sketch" or
// "wireframe" that names a "source").
class TVellModelAssetData {
public:
    explicit TVellModelAssetData(const rapidjson::Value& element, TVellComponentSkinType skin);

    const QString& ID() const { return FSourceID; }
    // The stretchable centre ("left", "top", "right", "bottom") as a rectangle
    // from (left, top) to (right, bottom).
    const QRectF& Scale9() const { return FScale9; }
    const rapidjson::Value& Data() const { return FData; }

    // The named bitmap under the source name, loaded and stored on first use.
    QImage GetResourceBitmap() const;

private:
    QString FSourceID;
    QRectF FScale9;
    rapidjson::Document FData;
    TVellComponentSkinType FSkin;
};

// One kind of the catalogue.
class TVellComModel {
public:
    TVellComModel(const rapidjson::Value& data, TVellComponentSkinType skin);
    TVellComModel(const TVellComModel&) = delete;
    TVellComModel& operator=(const TVellComModel&) = delete;
    ~TVellComModel();

    const QString& TypeID() const { return FTypeID; }
    // The kind's whole JSON object; kinds read their own extra members here.
    const rapidjson::Value& Data() const { return FData; }
    TVellComponentSkinType SkinType() const { return FSkin; }

    // The category, or nothing when the "classify" owner is no category.
    std::optional<TVellComsClassify> ComClassify() const { return FClassify; }
    TVellPlatforms SupportPlatforms() const { return FSupportPlatforms; }
    const std::vector<std::unique_ptr<TVellModelAssetData>>& ImageAssetData() const { return FAssetDatas; }

    // The text of "msgComTitle" + the type id without "(", ")" and blanks,
    // cached; raises EPlainError "Display name is null." when no such message
    // exists.
    QString GetDisplayName();
    void ResetDisplayName() { FDisplayName.clear(); }

    const QImage& ThumbBmp() const { return FThumbBmp; }
    const QImage& ThumbBmp2x() const { return FThumbBmp2x; }

    // The kind picture and its nine parts (left, top, width, height), loaded by
    // LoadAssetPicture; empty until then and for kinds without a "bg".
    bool IsAssetLoaded() const { return FAssetLoaded; }
    void LoadAssetPicture();
    const QImage& AssetBmp() const { return FAssetBmp; }
    const QRectF& L() const { return FL; }
    const QRectF& LT() const { return FLT; }
    const QRectF& B() const { return FB; }
    const QRectF& LB() const { return FLB; }
    const QRectF& RT() const { return FRT; }
    const QRectF& R() const { return FR; }
    const QRectF& T() const { return FT; }
    const QRectF& RB() const { return FRB; }

    int GetMeasureWidthByPlatform(TVellPlatform APlatform) const;
    int GetMeasureHeightByPlatform(TVellPlatform APlatform) const;
    Fmx::TAlphaColor GetTextColor() const;
    Fmx::TAlphaColor GetInterlaceColor() const;
    double GetTextAlpha() const;
    bool GetIsParseText() const;
    QMarginsF GetPadding() const;
    // The centre of the kind picture from the first element of the skin's
    // array when it names a "bg"; empty otherwise.
    QRectF GetScale9ContentRect() const;

private:
    const rapidjson::Value* SkinArray() const;
    const rapidjson::Value* PlatformObject(TVellPlatform APlatform) const;
    int PlatformInt(TVellPlatform APlatform, const char* name) const;
    Fmx::TAlphaColor HexColor(const char* name, Fmx::TAlphaColor def) const;
    void ReadPlatforms();
    void ReadClassify();
    void ReadAssets();
    void LoadThumbnails();
    void SetNineParts(const QRectF& content, const QSizeF& picture);
    void ReadMadeValues();

    // What every component made of the kind asks for, read from the data
    // once: the data never changes after the model is made, and a page of
    // a thousand components would otherwise search it thousands of times.
    struct TPlatformValues {
        int MeasureWidth = 0;
        int MeasureHeight = 0;
    };
    static constexpr int PlatformCount = int(TVellPlatform::MtCustom) + 1;
    TPlatformValues FPlatformValues[PlatformCount];
    QMarginsF FPadding;
    Fmx::TAlphaColor FTextColor = 0;
    double FTextAlpha = 0;
    bool FIsParseText = false;

    rapidjson::Document FData;
    TVellComponentSkinType FSkin;
    QString FTypeID;
    QString FDisplayName;
    // Found once: the name stays empty until a language is loaded, and every
    // component made until then asks again.
    std::optional<TVellMessageID> FDisplayNameID;
    std::optional<TVellComsClassify> FClassify;
    TVellPlatforms FSupportPlatforms;
    std::vector<std::unique_ptr<TVellModelAssetData>> FAssetDatas;
    QImage FThumbBmp;
    QImage FThumbBmp2x;
    bool FAssetLoaded = false;
    QImage FAssetBmp;
    QRectF FL, FLT, FB, FLB, FRT, FR, FT, FRB;
};

// The catalogue.
class TVellComModelManager : public TCommonInterfaced {
public:
    // One entry of the quick search.
    class TSearchData : public TCommonInterfaced {
    public:
        TSearchData(TVellComModel* model, const QString& matchContent);
        QString GetMatchContent() const { return FMacthContent; }
        QString GetDisplayName() const { return FComModel->GetDisplayName(); }
        QString GetKey() const { return FComModel->TypeID(); }
        QImage GetBitmap() const { return FComModel->ThumbBmp(); }
        TVellComModel* ComModel() const { return FComModel; }

    private:
        QString FMacthContent;
        TVellComModel* FComModel;
    };

    TVellComModelManager();
    ~TVellComModelManager() override;

    // Clears everything, keeps the skin and loads the five shared pictures.
    void Init(TVellComponentSkinType skin);
    // Reads the built-in resource; false on any failure (models read before
    // the failure stay).
    bool Load();
    // As Load, from a JSON text.
    bool LoadFromText(const QByteArray& jsonText);
    void Clear();

    // The model of exactly that type id (first in resource order), with its
    // kind picture loaded; nullptr when there is none.
    TVellComModel* GetModel(const QString& TypeID);
    // As GetModel without loading the kind picture.
    TVellComModel* FindModel(const QString& TypeID) const;

    const std::vector<std::unique_ptr<TVellComModel>>& AllModels() const { return FAllModels; }
    const QList<TVellComModel*>& Models() const { return FModels; }
    const QList<TVellComModel*>& HistoryModels() const { return FHistoryModels; }

    TVellPlatform Platforms() const { return FPlatform; }
    // Keeps the models offered on the platform, in resource order.
    void SetPlatforms(TVellPlatform platform);
    TVellComponentSkinType ComponentSkinType() const { return FComponentSkinType; }

    void LoadQuickSearchEntry();
    void ResetComModelDispalyName();

    // Makes the kind the newest of at most 12 recently used ones.
    void AddHistory(const QString& ID);

    QString FontFamily() const;
    Fmx::TAlphaColor DefaultSelectedColor() const;

    // The shared pictures kinds draw separators, check marks, dots and thin
    // lines with.
    const QImage& SeparatorBmp() const { return FSeparatorBmp; }
    const QImage& CheckMarkBmp() const { return FCheckMarkBmp; }
    const QImage& DotBmp() const { return FDotBmp; }
    const QImage& HLineBmp() const { return FHLineBmp; }
    const QImage& VLineBmp() const { return FVLineBmp; }

    // The search adapter: the models of Models(); nullptr for a model without
    // a search entry.
    int GetCount() const { return int(FModels.size()); }
    std::shared_ptr<TSearchData> GetItem(int Index) const;

    // Where the current language's locale comes from; the language manager
    // unless replaced.
    void SetLocaleSource(std::function<TVellLanguageLocale()> source) { FLocaleSource = std::move(source); }

private:
    TVellLanguageLocale CurrentLocale() const;
    QString MatchContentOf(TVellComModel& model) const;
    void ParseModels(const QByteArray& jsonText);

    std::vector<std::unique_ptr<TVellComModel>> FAllModels;
    QList<TVellComModel*> FModels;
    QList<TVellComModel*> FHistoryModels;
    TVellComponentSkinType FComponentSkinType = TVellComponentSkinType::McNone;
    TVellPlatform FPlatform = TVellPlatform::MtMobile;
    QHash<const TVellComModel*, std::shared_ptr<TSearchData>> FSearchDict;
    QImage FSeparatorBmp, FCheckMarkBmp, FDotBmp, FHLineBmp, FVLineBmp;
    std::function<TVellLanguageLocale()> FLocaleSource;
};

// The process-wide catalogue.
TVellComModelManager& ComModelManager();

// Name of the built-in resource.
inline constexpr const char* ComModelsResourceName = "comsModel";
// Most recently used kinds kept.
inline constexpr int ComHistoryCapacity = 12;

// Folders of the pictures of a skin.
QString ComThumbsFolder(TVellComponentSkinType skin);
QString ComPicturesFolder(TVellComponentSkinType skin);
