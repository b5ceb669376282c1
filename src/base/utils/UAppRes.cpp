/*
 * Renders the compiled-in SVG artwork to images, caches them by name, and turns typed colour texts
 * into ARGB values. A picture request passes from GetPicRes through the cache and the set of
 * missing names to Add, which has LoadInterfaceImage try the SVG files and then the bitmap
 * resources. A colour text is compared with the table's names first and read as hexadecimal
 * second, and NextTableColor walks the same table for series colours. The manager, the table and
 * the two sync images are function-local statics, built on first use.
 */
#include "base/utils/UAppRes.h"

#include "base/core/TextCoding.h"
#include "base/utils/USysUtils.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgRenderer>

#include <cmath>

namespace {

const QString kArtworkFolder = QStringLiteral(":/images/");

qreal ScreenPixelRatio()
{
    // Screens exist only under a QGuiApplication; with a plain QCoreApplication, or none, the
    // ratio is 1.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    // Rounded up to a whole number, so a 1.25 screen gets artwork drawn at 2, which is scaled down
    // rather than up.
    return screen ? std::max<qreal>(1, std::ceil(screen->devicePixelRatio())) : 1;
}

QImage RenderSvg(const QString& fileName)
{
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid())
        return {};
    const qreal ratio = ScreenPixelRatio();
    const QSize size = renderer.defaultSize();
    // A 16 by 16 drawing at ratio 2 gets 32 by 32 pixels and, once the ratio is set below, still
    // counts as 16 by 16 in layout.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is changed again and returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size) * ratio));
    }
    // Set only after drawing: the target rectangle is already in pixels, and a painter on an image
    // with a ratio would scale it a second time.
    image.setDevicePixelRatio(ratio);
    return image;
}

// The artwork name of a resource path as written ("Resource/images/winClose"
// gives "winClose"); empty for a path outside the image prefix.
QString ArtworkName(const QString& resourcePath)
{
    const QString key = ResourceKeyFromPath(resourcePath);
    const QString prefix = ResourceKeyFromPath(GetImageResourcePrefix() + QLatin1Char('/'));
    return key.startsWith(prefix, Qt::CaseInsensitive) ? key.mid(prefix.size()) : QString();
}

// Takes off one mark at most.
QString WithoutColorMark(const QString& text)
{
    if (text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('$')))
        return text.mid(1);
    return text;
}

// The order matters: FindNamedColor returns the first match, and NextTableColor hands the colours
// out from top to bottom.
std::vector<TColorRecd> BuildColorTable()
{
    auto names = [](std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* name : list)
            result << QString::fromUtf8(name);
        return result;
    };
    return {
        {names({"红", "红色", "紅", "紅色", "red", "ED5555"}), 0xFFED5555},
        {names({"橙", "橙色", "橙", "橙色", "orange", "FC8D52"}), 0xFFFC8D52},
        {names({"黄", "黄色", "黃", "黃色", "yellow", "FFCE55"}), 0xFFFFCE55},
        {names({"绿", "绿色", "綠", "綠色", "green", "A0D468"}), 0xFFA0D468},
        {names({"青", "青色", "青", "青色", "cyan", "48CFAE"}), 0xFF48CFAE},
        {names({"蓝", "蓝色", "兰", "兰色", "藍", "藍色", "蘭", "蘭色", "blue", "5D9CEC"}), 0xFF5D9CEC},
        {names({"紫", "紫色", "紫", "紫色", "purple", "AC92ED"}), 0xFFAC92ED},
        {names({"粉", "粉色", "粉", "粉色", "pink", "EC87BF"}), 0xFFEC87BF},
        {names({"白", "白色", "白", "白色", "white", "FFFFFF"}), 0xFFFFFFFF},
        {names({"浅灰", "浅灰色", "淺灰", "淺灰色", "lightgray", "lightgrey", "E6E6E6"}), 0xFFE6E6E6},
        {names({"银灰", "银灰色", "銀灰", "銀灰色", "silver", "C0C0C0"}), 0xFFC0C0C0},
        {names({"灰", "灰色", "灰", "灰色", "gray", "grey", "A0A0A0"}), 0xFFA0A0A0},
    };
}

} // namespace

QString GetImageResourcePrefix()
{
    return QStringLiteral("Resource/images");
}

QImage LoadInterfaceImage(const QString& resourcePath)
{
    // Most artwork is stored in lower case whatever case it is asked for in
    // ("winClose" is winclose.svg); the marks keep their mixed case
    // ("linkFlag" is linkFlag.svg), and the name as written comes first.
    const QString name = ArtworkName(resourcePath);
    for (const QString& file : {name, name.toLower()}) {
        const QString path = kArtworkFolder + file + QStringLiteral(".svg");
        // The name is empty for a path outside the image prefix, which then goes straight to the
        // bitmap resources.
        if (!file.isEmpty() && QFile::exists(path))
            return RenderSvg(path);
    }
    return LoadBitmapFromResourcePath(resourcePath);
}

// ---------------------------------------------------------------- TResourceManager

const QImage* TResourceManager::GetPicRes(const QString& name)
{
    if (const QImage* cached = GetBmpData(name))
        return cached;
    if (FMissing.count(name))
        return nullptr;
    return Add(name);
}

const QImage* TResourceManager::Add(const QString& resName)
{
    QImage image = LoadInterfaceImage(GetImageResourcePrefix() + QLatin1Char('/') + resName);
    if (image.isNull()) {
        // An image cached earlier under this name stays, and GetPicRes still finds it because it
        // looks in the cache before this set.
        FMissing.insert(resName);
        return nullptr;
    }
    return AddBitmap(resName, std::move(image));
}

const QImage* TResourceManager::AddBitmap(const QString& key, QImage value)
{
    FMissing.erase(key);
    auto& slot = FBitmapRes[key];
    // Replacing an entry destroys its old image, so pointers handed out for this key end here.
    // Those for other keys stay valid even when the map grows, since each image has its own
    // allocation.
    slot = std::make_unique<QImage>(std::move(value));
    return slot.get();
}

const QImage* TResourceManager::GetBmpData(const QString& key) const
{
    const auto found = FBitmapRes.find(key);
    return found == FBitmapRes.end() ? nullptr : found->second.get();
}

TResourceManager& GetResourceManager()
{
    static TResourceManager manager;
    return manager;
}

// ---------------------------------------------------------------- colours

TColorRecd::TColorRecd(const QStringList& key, Fmx::TAlphaColor color)
    : FColor(color < 0x01000000 ? color | 0xFF000000 : color), FKey(key)
{
}

bool TColorRecd::IsEqual(const QString& colorText) const
{
    // The mark comes off after trimming, so " #ED5555 " becomes "ed5555" and matches the last name
    // of red.
    const QString wanted = WithoutColorMark(TrimControls(colorText.toLower()));
    if (wanted.isEmpty())
        return false;
    for (const QString& key : FKey)
        if (TrimControls(key.toLower()) == wanted)
            return true;
    return false;
}

const std::vector<TColorRecd>& ColorTable()
{
    static const std::vector<TColorRecd> table = BuildColorTable();
    return table;
}

Fmx::TAlphaColor FindNamedColor(const QString& text)
{
    for (const TColorRecd& entry : ColorTable())
        if (entry.IsEqual(text))
            return entry.FColor;
    // 0 can stand for "not found" because the TColorRecd constructor gives a colour without alpha
    // full opacity, so no entry is 0.
    return 0;
}

Fmx::TAlphaColor ColorFromText(const QString& text)
{
    // Names come first, so "A0A0A0" is found without a mark because the table lists it, while
    // "123456" needs its "#" to be read as hexadecimal.
    const Fmx::TAlphaColor named = FindNamedColor(text);
    if (named != 0)
        return named;
    return IsHexColorText(text) ? HexTextToColor(text) : 0;
}

bool IsHexColorText(const QString& text)
{
    // "$" is accepted before a name in the table but not here.
    const QString value = TrimControls(text.toLower());
    if (!value.startsWith(QLatin1Char('#')))
        return false;
    const QString digits = value.mid(1);
    if (digits.size() != 3 && digits.size() != 6)
        return false;
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9a-fA-F]+$"));
    return hexDigits.match(digits).hasMatch();
}

Fmx::TAlphaColor HexTextToColor(const QString& text)
{
    QString digits = WithoutColorMark(TrimControls(text));
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    // The padding supplies the opaque alpha: "#1af" is doubled to "11aaff" and becomes "FF11aaff",
    // giving 0xFF11AAFF. A text of eight digits keeps its own alpha.
    while (digits.size() < 8)
        digits.prepend(QLatin1Char('F'));
    bool ok = false;
    // Read as 64 bits, since eight digits starting with F would not fit a signed int; the mask
    // then keeps the low 32.
    const quint64 value = digits.toULongLong(&ok, 16);
    return ok ? Fmx::TAlphaColor(value & 0xFFFFFFFFu) : 0;
}

Fmx::TAlphaColor NextTableColor(Fmx::TAlphaColor exclude1, Fmx::TAlphaColor exclude2, int& index)
{
    const auto& table = ColorTable();
    if (index < 0 || index >= int(table.size()))
        index = 0;
    // The fallback when no colour from index on is allowed; it is returned even though it is
    // excluded.
    Fmx::TAlphaColor candidate = table[size_t(index)].FColor;
    for (int i = index; i < int(table.size()); ++i) {
        const Fmx::TAlphaColor color = table[size_t(i)].FColor;
        if (color != exclude1 && color != exclude2) {
            index = i;
            candidate = color;
            break;
        }
    }
    // Counts from the colour found, or from the unchanged index when none was. With index 0 and
    // red excluded, orange at 1 is returned and index becomes 2. After the last entry, at 11, it
    // becomes 12, which the next call resets to 0.
    ++index;
    return candidate;
}

const QImage& SyncStateNoneImage()
{
    // Rendered once, so the pixel ratio at the first call stays. A call before the QGuiApplication
    // exists would fix it at 1.
    static const QImage image = LoadInterfaceImage(GetImageResourcePrefix() + QStringLiteral("/sync_state_none"));
    return image;
}

const QImage& SyncStateExceptImage()
{
    // A load that fails is kept as well: later calls return the same null image without trying
    // again.
    static const QImage image = LoadInterfaceImage(GetImageResourcePrefix() + QStringLiteral("/sync_state_except"));
    return image;
}
