/*
 * Finds the catalogue entry whose picture a component draws, then loads and paints it.
 * PictureModelOf prefers the component's own entry; failing that, PictureSkinModel builds a
 * wireframe entry from the same data and shares it among all components of that TypeID.
 * KindPictureOf takes the image from the chosen entry, and DrawKindPicture paints it.
 */
#include "model/components/core/UVellComPictureModel.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComponent.h"

#include <QHash>

#include <exception>
#include <memory>
#include <mutex>

namespace {

// The skin whose entries carry the pictures of the kinds above.
constexpr TVellComponentSkinType PictureSkin = TVellComponentSkinType::McWireframe;

// Reads the raw data rather than loaded pictures. A skin other than these two has no name here and
// so lists none; an empty array counts as none too.
bool ListsPictures(const TVellComModel& model)
{
    const rapidjson::Value& data = model.Data();
    const char* name = model.SkinType() == TVellComponentSkinType::McSketch ? "sketch"
                       : model.SkinType() == PictureSkin                  ? "wireframe"
                                                                          : nullptr;
    return name && data.HasMember(name) && data[name].IsArray() && !data[name].Empty();
}

TVellComModel* PictureSkinModel(const TVellComModel& model)
{
    static std::mutex guard;
    // Entries are never removed, and the hash holds pointers to them, so the raw pointer handed
    // out stays valid when the hash grows.
    static QHash<QString, std::shared_ptr<TVellComModel>> made;
    const std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<TVellComModel>& entry = made[model.TypeID()];
    if (!entry) {
        // The entry is stored before its picture loads, so a failed load is not repeated here on
        // later calls.
        entry = std::make_shared<TVellComModel>(model.Data(), PictureSkin);
        // Loaded here, under the lock: the entry is shared by every page.
        try {
            entry->LoadAssetPicture();
        } catch (const std::exception&) {
            // No picture: the kind draws without it, as in its own skin.
        }
    }
    return entry.get();
}

} // namespace

TVellComModel* PictureModelOf(const TVellComponent& com)
{
    TVellComModel* model = com.Model();
    if (!model || ListsPictures(*model))
        return model;
    TVellComModel* other = PictureSkinModel(*model);
    // When the wireframe entry lists nothing either, the component's own entry is returned, so
    // null only ever means that it has no entry.
    return ListsPictures(*other) ? other : model;
}

QImage KindPictureOf(const TVellComponent& com, QRectF* centre)
{
    TVellComModel* model = PictureModelOf(com);
    if (!model)
        return {};
    if (!model->IsAssetLoaded())
        model->LoadAssetPicture();
    if (centre)
        *centre = model->GetScale9ContentRect();
    return model->AssetBmp();
}

void DrawKindPicture(const TVellComponent& com, Fmx::TCanvas& canvas, const QRectF& rect)
{
    QRectF centre;
    const QImage picture = KindPictureOf(com, &centre);
    if (picture.isNull())
        return;
    // Both sides must be positive: a centre 10 wide and 0 high leaves nothing to stretch, and the
    // picture is scaled whole.
    if (centre.width() > 0 && centre.height() > 0)
        canvas.DrawNineGridBitmap(picture, centre, Fmx::TCanvas::ngAll, false, false, false, false, true, rect, 1);
    else
        canvas.DrawBitmap(picture, QRectF(QPointF(0, 0), picture.size()), rect, 1);
}
