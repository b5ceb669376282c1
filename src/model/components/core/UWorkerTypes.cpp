#include "model/components/core/UWorkerTypes.h"

#include "base/core/SystemUtils.h"
#include "base/utils/UXmlHelpers.h"
#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <QFile>
#include <QStringList>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// ---------------------------------------------------------------- bitmap icon

const QImage* TIconAssetData::GetBitmap() const
{
    if (FBitmap)
        return &*FBitmap;
    if (URL.isEmpty() || !QFile::exists(URL))
        return nullptr;
    QFile file(URL);
    if (!file.open(QIODevice::ReadOnly)) {
        URL.clear();
        FBitmap.reset();
        return nullptr;
    }
    // QImage decodes on any thread, so the picture is made where it is asked
    // for; only widget pixmaps are tied to the main thread.
    QImage image;
    if (!image.loadFromData(file.readAll()))
        return nullptr;
    FBitmap = std::move(image);
    return &*FBitmap;
}

void TIconAssetData::SetBitmap(const QImage& value)
{
    if (value.isNull())
        FBitmap.reset();
    else if (!FBitmap || &*FBitmap != &value)
        FBitmap = value.copy();
}

void TIconAssetData::Assign(const IIconAssetData* source)
{
    if (!source) {
        Clear();
        return;
    }
    ID = source->GetID();
    URL = source->GetURL();
    const QImage* bitmap = source->GetBitmap();
    SetBitmap(bitmap ? *bitmap : QImage());
}

void TIconAssetData::Clear()
{
    ID.clear();
    URL.clear();
    FBitmap.reset();
}

QVariant TIconAssetData::ToValue() const
{
    return ID + QLatin1Char('#') + URL;
}

void TIconAssetData::ParseValue(const QVariant& value)
{
    if (!value.isValid() || value.toString().isEmpty())
        return;
    const QString text = value.toString();
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    ID = hash < 0 ? QString() : text.left(hash);
    URL = hash < 0 ? text : text.mid(hash + 1);
    // The picture belongs to the old path.
    FBitmap.reset();
}

// ---------------------------------------------------------------- font glyph

void TSvgAssetData::Assign(const ISvgAssetData* source)
{
    if (!source) {
        Clear();
        return;
    }
    URL = source->GetURL();
    FontName = source->GetFontName();
    FontCode = source->GetFontCode();
}

void TSvgAssetData::Clear()
{
    URL.clear();
    FontName.clear();
    FontCode = -1;
}

QVariant TSvgAssetData::ToValue() const
{
    return FontName + QLatin1Char('#') + QString::number(FontCode) + QLatin1Char('#') + URL;
}

void TSvgAssetData::ParseValue(const QVariant& value)
{
    if (!value.isValid() || value.toString().isEmpty())
        return;
    QString rest = value.toString();
    const qsizetype first = rest.indexOf(QLatin1Char('#'));
    FontName = first < 0 ? QString() : rest.left(first);
    rest = first < 0 ? rest : rest.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('#'));
    bool ok = false;
    const int code = second < 0 ? 0 : rest.left(second).toInt(&ok);
    FontCode = ok ? code : -1;
    URL = second < 0 ? rest : rest.mid(second + 1);
}

// ---------------------------------------------------------------- icon element

namespace {

QString ChildText(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

// Through the helpers every other value goes through, so that an empty
// value is written in their one form, "<ID />", whether the page was shown
// or only loaded.
void SetChildText(pugi::xml_node node, const char* name, const QString& text)
{
    SetXmlChildUtf8(node, name, text.toUtf8().constData());
}

} // namespace

void WriteIconElement(pugi::xml_node comNode, const QString& bitmapID, const TSvgAssetData& glyph)
{
    pugi::xml_node icon = comNode.child("icon");
    if (!icon)
        icon = comNode.append_child("icon");
    SetChildText(icon, "ID", bitmapID);
    SetChildText(icon, "iconFontName", glyph.FontName);
    SetChildText(icon, "iconCode", QString::number(glyph.FontCode));
}

bool ReadIconElement(const pugi::xml_node& comNode, QString& bitmapID, TSvgAssetData& glyph)
{
    const pugi::xml_node icon = comNode.child("icon");
    if (!icon)
        return false;
    bitmapID = ChildText(icon, "ID");
    glyph.FontName = ChildText(icon, "iconFontName");
    bool ok = false;
    const int code = ChildText(icon, "iconCode").toInt(&ok);
    glyph.FontCode = ok ? code : -1;
    return true;
}

// ---------------------------------------------------------------- radius

TRadiusObject::TRadiusObject(TVellComponent* com) : FCom(com)
{
    AssertCondition(com != nullptr, QStringLiteral("A radius needs its component."));
}

void TRadiusObject::InitValue(bool isPercent, float radius)
{
    FIsPercent = isPercent;
    FRadius.SetValue(radius);
    VerifyRadius();
}

void TRadiusObject::SetRadius(const TRange* value)
{
    FRadius.CopyFrom(value);
    VerifyRadius();
}

void TRadiusObject::SetIsPercent(bool value)
{
    FIsPercent = value;
    VerifyRadius();
}

float TRadiusObject::HalfShortSide() const
{
    return std::floor(std::min(FCom->Width(), FCom->Height()) / 2);
}

float TRadiusObject::UsedRadiusValue() const
{
    if (!FIsPercent)
        return FRadius.Value();
    return HalfShortSide() * FRadius.Value() / 100;
}

namespace {

// Whether the component's class publishes the radius, found once per class:
// every resize checks, and looking the property up by its name each time was
// a part of every page load.
bool PublishesRadius(const TVellComponent& com)
{
    const QMetaObject* const meta = Rtl::GadgetOf(com).Meta;
    thread_local std::unordered_map<const QMetaObject*, bool> known;
    auto found = known.find(meta);
    if (found == known.end())
        found = known.emplace(meta, Rtl::HasPublishedProperty(*meta, QStringLiteral("Radius"))).first;
    return found->second;
}

// The one name every radius change reports, made once and shared: each
// resize of a rounded kind reports it, and a list made for each report was a
// heap block made and freed for nothing on every page load.
const QStringList& RadiusNames()
{
    static const QStringList names{QStringLiteral("Radius")};
    return names;
}

} // namespace

void TRadiusObject::VerifyRadius()
{
    const float limit = FIsPercent ? 100 : HalfShortSide();
    if (FRadius.Value() > limit)
        FRadius.SetValue(limit);
    FRadius.SetMax(limit);
    IPageWorkerLayer* layer = FCom->PageLayer();
    if (!layer || !PublishesRadius(*FCom))
        return;
    if (IWorkerEditor* editor = layer->GetWorkerEditor())
        editor->NotifyPropertiesChange(FCom, RadiusNames());
}
