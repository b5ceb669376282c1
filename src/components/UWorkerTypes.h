#pragma once
// The values of an icon chosen from the icon libraries, as components keep
// them: a bitmap icon (its id, the path of its image file and the bitmap) or
// a vector icon (its font's name, the glyph code and the path of its SVG
// file). Components that take either implement IComIconAsset.
#include <QImage>
#include <QString>
#include <QVariant>

class IIconDataBase {
public:
    virtual ~IIconDataBase() = default;
    virtual QString GetURL() const = 0;
};

class IIconAssetData : public IIconDataBase {
public:
    virtual QString GetID() const = 0;
    virtual QImage GetBitmap() const = 0;
};

class ISvgAssetData : public IIconDataBase {
public:
    virtual QString GetFontName() const = 0;
    virtual int GetFontCode() const = 0;
};

class TIconAssetData : public IIconAssetData {
public:
    QString ID;
    QString URL;

    QString GetID() const override { return ID; }
    QString GetURL() const override { return URL; }
    // The bitmap, read once from URL when none is held; null when the file
    // cannot be read or decoded (a failed read clears URL).
    QImage GetBitmap() const override;
    void SetBitmap(const QImage& bitmap) { FBitmap = bitmap; }

    void Assign(const IIconAssetData& source);
    void Clear();
    bool IsEmpty() const { return ID.isEmpty(); }
    // "id#path".
    QVariant ToValue() const;
    // An empty value changes nothing; the cached bitmap is dropped.
    void ParseValue(const QVariant& value);

private:
    mutable QImage FBitmap;
    mutable QString FFailedURL;
};

class TSvgAssetData : public ISvgAssetData {
public:
    QString URL;
    QString FontName;
    int FontCode = -1;

    QString GetURL() const override { return URL; }
    QString GetFontName() const override { return FontName; }
    int GetFontCode() const override { return FontCode; }

    void Assign(const ISvgAssetData& source);
    void Clear();
    bool IsEmpty() const { return FontName.isEmpty() || FontCode == -1; }
    // "font#code#path".
    QVariant ToValue() const;
    void ParseValue(const QVariant& value);
};

// Components that carry an icon; null clears the icon.
class IComIconAsset {
public:
    virtual ~IComIconAsset() = default;
    virtual void SetIconData(const IIconAssetData* value) = 0;
    virtual void SetSvgData(const ISvgAssetData* value) = 0;
};
