/*
 * Turns a table of plain rows into the item list and hands every caller the same read-only
 * instance. The private constructor runs once, from Items.
 */
#include "ui/editor/UVellComAssistConfig.h"

#include "base/texts/UMessageID.h"

#include <optional>

TVellComAssistConfig::TVellComAssistConfig()
{
    using K = TVellComAssistActionKind;
    using C = TVellAssistControlType;
    using M = TVellMessageID;
    // Row order becomes list order. The combo edit and the colour box carry an empty icon name,
    // and the combo edit alone has no tip, so its Tooltip is empty.
    const struct {
        K Kind;
        C Control;
        const char* Icon;
        std::optional<M> Tip;
    } rows[] = {
            {K::asList, C::actComboEdit, "", std::nullopt},
            {K::asPlay, C::actButton, "play_s", M::msgPreview},
            {K::asMultiImage, C::actButton, "image", M::msgInsertImage},
            {K::asImg, C::actButton, "image", M::msgInsertImage},
            {K::asAdd, C::actButton, "plus", M::msgAdd},
            {K::asDelete, C::actButton, "delete_prop", M::msgDelete},
            {K::asColor, C::actColorBox, "", M::msgPropTitleColor},
            {K::asCrop, C::actButton, "crop", M::msgCropImage},
            {K::asBreak, C::actButton, "break", M::msgSliceImage},
            {K::asRotation, C::actButton, "rotation", M::msgRotation},
            {K::asVFlip, C::actButton, "vflip", M::msgPropTitleFlipVertical},
            {K::asHFlip, C::actButton, "hflip", M::msgPropTitleFlipHorizontal},
            {K::asUp, C::actButton, "tofront", M::msgBringUp},
            {K::asDown, C::actButton, "toback", M::msgSendBack},
    };
    for (const auto& row : rows)
        FItems.append({row.Kind, row.Control, QString::fromLatin1(row.Icon), row.Tip});
}

const QList<TVellComAssistItem>& TVellComAssistConfig::Items()
{
    // A function-local static is built on the first call, and the language makes that safe when
    // threads race. The returned reference stays valid until static destruction at exit.
    static const TVellComAssistConfig config;
    return config.FItems;
}
