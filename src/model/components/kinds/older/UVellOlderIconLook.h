/*
 * Stamps the same icon properties and setters into each class that names the macro, so the kinds
 * cannot drift apart in how an icon is changed. A setter hands the value to FIcon, whose own
 * setter drops the cached drawing and answers whether anything changed; only then is the component
 * repainted, and the next paint can have the drawing rebuilt. Assigning an icon is the exception:
 * it repaints every time, because SetData reports nothing. Since an icon assignment also resets
 * the turn, code that sets both must set the icon first.
 */
#pragma once
// The icon look the older icon kinds share, declared once: the bitmap icon
// (the "icon" element's asset), its quarter turns and its two flips.
//
//     class TVellIconButton : public TVellComponent, public IComIconAsset {
//         Q_GADGET
//         PLV_PUBLISHED
//         PLV_OLDER_ICON_LOOK
//
// gives the four published properties, their getters and setters, the
// IComIconAsset setters (bitmap icons only: a vector icon is ignored) and the
// private TOlderIcon FIcon the kind draws and stores. A setter repaints when
// the look changed; a turn is also told to the property panel, whose
// rotation row follows it. Like the one-line property forms, the macro ends
// in the private section.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"

// The class using this must derive from TVellComponent, since TellTurned takes one, and from
// IComIconAsset, since two setters are overrides. TOlderIcon must be fully defined before the
// macro is used, as FIcon is held by value and this header does not declare it. SetIconDataValue
// parses into a local and turns an empty result into nullptr, which means no icon; the pointer is
// good only during the call, so SetData must not keep it. Each line but the last needs its
// trailing backslash, and a line comment inside would swallow the lines after it.
#define PLV_OLDER_ICON_LOOK                                                                             \
    Q_PROPERTY(QVariant IconData READ IconDataValue WRITE SetIconDataValue)                             \
    Q_PROPERTY(UVellComGraphics::TRotationAngle RotationAngle READ RotationAngle WRITE SetRotationAngle) \
    PLV_TRAITS(RotationAngle, "PerState StyleCopy")                                                     \
    Q_PROPERTY(bool FlipHorizontal READ FlipHorizontal WRITE SetFlipHorizontal)                         \
    PLV_TRAITS(FlipHorizontal, "PerState StyleCopy")                                                    \
    Q_PROPERTY(bool FlipVertical READ FlipVertical WRITE SetFlipVertical)                               \
    PLV_TRAITS(FlipVertical, "PerState StyleCopy")                                                      \
                                                                                                        \
public:                                                                                                 \
    TRotationAngle RotationAngle() const { return FIcon.Rotation; }                                     \
    void SetRotationAngle(TRotationAngle value)                                                         \
    {                                                                                                   \
        if (!FIcon.SetRotation(value))                                                                  \
            return;                                                                                     \
        FIcon.TellTurned(*this);                                                                        \
        RepaintCom();                                                                                   \
    }                                                                                                   \
    bool FlipHorizontal() const { return FIcon.FlipHorizontal; }                                        \
    void SetFlipHorizontal(bool value)                                                                  \
    {                                                                                                   \
        if (FIcon.SetFlipHorizontal(value))                                                             \
            RepaintCom();                                                                               \
    }                                                                                                   \
    bool FlipVertical() const { return FIcon.FlipVertical; }                                            \
    void SetFlipVertical(bool value)                                                                    \
    {                                                                                                   \
        if (FIcon.SetFlipVertical(value))                                                               \
            RepaintCom();                                                                               \
    }                                                                                                   \
    const TIconAssetData& IconData() const { return FIcon.Data; }                                       \
    QVariant IconDataValue() const { return FIcon.Data.ToValue(); }                                     \
    void SetIconDataValue(const QVariant& value)                                                        \
    {                                                                                                   \
        TIconAssetData data;                                                                            \
        data.ParseValue(value);                                                                         \
        SetIconData(data.IsEmpty() ? nullptr : &data);                                                  \
    }                                                                                                   \
    void SetIconData(const IIconAssetData* value) override                                              \
    {                                                                                                   \
        FIcon.SetData(value);                                                                           \
        RepaintCom();                                                                                   \
    }                                                                                                   \
    void SetSvgData(const ISvgAssetData*) override {}                                                   \
                                                                                                        \
private:                                                                                                \
    TOlderIcon FIcon;
