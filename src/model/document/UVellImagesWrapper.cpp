/*
 * Carries image keys between the index's "images" element and the shared TDocumentImageList:
 * ReadParams merges stored keys into the list, and WriteParams rebuilds the element from it.
 */
#include "model/document/UVellImagesWrapper.h"

#include "base/utils/UXmlHelpers.h"

#include <algorithm>
#include <cassert>

TVellImagesWrapper::TVellImagesWrapper(TDocumentImageList* imageList, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FImageList(imageList)
{
    assert(imageList);
}

void TVellImagesWrapper::ReadParams()
{
    const pugi::xml_node images = FindOrCreateXmlChild(FXmlNode, QStringLiteral("images"));
    for (pugi::xml_node image = images.first_child(); image; image = image.next_sibling()) {
        if (image.type() != pugi::node_element)
            continue;
        const QString key = GetXmlAttrText(image, QStringLiteral("key"), QString());
        // Skipping known keys keeps the entity already in the list and lets a repeated key count
        // once.
        if (key.isEmpty() || FImageList->Contain(key))
            continue;
        auto entity = std::make_shared<TImageCacheEntity>();
        entity->Key = key;
        FImageList->Add(key, entity);
    }
}

void TVellImagesWrapper::WriteParams()
{
    pugi::xml_node images = FindOrCreateXmlChild(FXmlNode, QStringLiteral("images"));
    // Cleared first, so keys no longer in the list disappear and the rest are not written twice.
    ClearXmlNode(images);
    QList<QString> keys = FImageList->Keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys)
        SetXmlAttrText(images.append_child("image"), QStringLiteral("key"), key);
}
