/*
 * Plays a GIF inside a component and shows a crossed box while there is no frame. SetURL only
 * records the path and clears FIsLoaded; the file is opened later, by the next paint or when the
 * preview starts or the component is shown in it. LoadPlayer checks the file before QMovie sees
 * it, and from then on each frame change copies the image into FFrame and asks for a repaint, so
 * DrawContent draws FFrame alone. ClearPlayer resets player, frame, source size and flag together,
 * because the other methods read them as one state.
 */
#include "model/components/kinds/pictures/UVellComExtsGif.h"

#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImagePickerIntf.h"
#include "platform/fmx/TCanvas.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>

#include <pugixml.hpp>

#include <cmath>

// The cheap tests come first, and the first one that fails decides the answer. The size is written
// only for gsNormal; otherwise the caller's value is left as it was.
TGIFState ValidateGIF(const QString& fileName, QSize& size)
{
    if (!TVellImageCache::EnsureFile(fileName))
        return TGIFState::gsNoFile;
    const QFileInfo info(fileName);
    if (info.size() > TVellGif::MaxFileSize)
        return TGIFState::gsFileSizeOut;
    // The frames are counted from the file's blocks and the screen is read
    // from its header; none is decoded here. Every frame is played on a
    // bitmap of the screen's size.
    QImageReader reader(fileName, "gif");
    const int frames = reader.imageCount();
    const QSize screen = TVellGif::DeclaredScreen(fileName);
    // This answer also stands for a file that cannot be read as a GIF or whose header gave no
    // screen size, not only for too many frames.
    if (!reader.canRead() || frames < 1 || frames > TVellGif::MaxFrameCount || !screen.isValid())
        return TGIFState::gsCountOut;
    if (!TVellGif::ScreenFits(screen))
        return TGIFState::gsScreenOut;
    size = screen;
    return TGIFState::gsNormal;
}

QSize TVellGif::DeclaredScreen(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(10);
    if (head.size() < 10 || !head.startsWith("GIF"))
        return {};
    // The two bytes are stored low byte first: 2C 01 gives 44 + 256 = 300. The quint8 casts matter
    // because a plain char may be signed, and a byte from 80 up would then turn the result
    // negative.
    auto word = [&head](int at) { return int(quint8(head[at])) | int(quint8(head[at + 1])) << 8; };
    return QSize(word(6), word(8));
}

bool TVellGif::ScreenFits(const QSize& screen)
{
    return screen.width() <= MaxScreenSide && screen.height() <= MaxScreenSide;
}

TVellGif::TVellGif(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetSize(QSizeF(150, 150));
}

TVellGif::~TVellGif()
{
    ClearPlayer();
}

void TVellGif::SetURL(const QString& value)
{
    if (value != FURL) {
        FURL = value;
        FIsLoaded = false;
        RepaintCom();
    }
    RefreshInspectorPropStates();
}

bool TVellGif::IsPlaying() const
{
    return FPlayer && FPlayer->state() == QMovie::Running;
}

void TVellGif::ClearPlayer()
{
    if (FPlayer) {
        FPlayer->stop();
        FPlayer.reset();
    }
    FFrame = QImage();
    FSourceSize = QSize();
    FIsLoaded = false;
}

// A file past the limits is never handed to the player, so a crafted GIF
// cannot make it decode thousands of frames.
bool TVellGif::LoadPlayer()
{
    // Clearing first means a failed load leaves no old frame behind, so the empty box is drawn. It
    // also resets FIsLoaded, which is why callers set the flag from the result, after the call.
    ClearPlayer();
    QSize size;
    if (ValidateGIF(FURL, size) != TGIFState::gsNormal)
        return false;
    auto player = std::make_unique<QMovie>(FURL, QByteArray("gif"));
    if (!player->isValid() || !player->jumpToFrame(0))
        return false;
    FFrame = player->currentImage();
    FSourceSize = size;
    // Connected only after the jump to frame 0: the handler reads FPlayer, which is not set until
    // the player is moved into it below. An earlier signal would reach a null pointer.
    QObject::connect(player.get(), &QMovie::frameChanged, [this](int) {
        FFrame = FPlayer->currentImage();
        RepaintCom();
    });
    FPlayer = std::move(player);
    return true;
}

void TVellGif::Play()
{
    // A component that is hidden when the preview starts is loaded but not started;
    // DoSetIsShowInParent starts it once it is shown.
    if (FPlayer && IsShow())
        FPlayer->start();
}

void TVellGif::Stop()
{
    if (!FPlayer)
        return;
    FPlayer->stop();
    // Rewinds so that the still picture after a preview is the first frame, not the one playback
    // happened to reach.
    FPlayer->jumpToFrame(0);
    FFrame = FPlayer->currentImage();
}

void TVellGif::DoPreviewChanged(bool value)
{
    TVellComponent::DoPreviewChanged(value);
    if (value && !FURL.isEmpty() && !FIsLoaded)
        FIsLoaded = LoadPlayer();
    if (value)
        Play();
    else
        Stop();
}

void TVellGif::DoSetIsShowInParent(bool value)
{
    TVellComponent::DoSetIsShowInParent(value);
    // Does nothing when the component is being hidden, outside the preview, without a file, or
    // when the movie already runs.
    if (!value || !IsPreview() || FURL.isEmpty() || IsPlaying())
        return;
    if (!FIsLoaded)
        FIsLoaded = LoadPlayer();
    Play();
}

void TVellGif::AutoSize()
{
    // The source size is known only after a load, so a call before that changes nothing;
    // BeforeDrawContent calls this again once the file is loaded.
    if (IsAutoSize() && !FSourceSize.isEmpty())
        SetSize(QSizeF(FSourceSize));
}

void TVellGif::BeforeDrawContent(Fmx::TCanvas&)
{
    if (FURL.isEmpty()) {
        if (FPlayer)
            ClearPlayer();
        return;
    }
    // A file that fails to load is tried again at the next paint.
    if (!FIsLoaded && LoadPlayer()) {
        FIsLoaded = true;
        AutoSize();
    }
}

void TVellGif::DrawContent(Fmx::TCanvas& canvas)
{
    if (FURL.isEmpty() || FFrame.isNull()) {
        DrawEmpty(canvas);
        return;
    }
    canvas.DrawBitmap(FFrame, QRectF(QPointF(0, 0), FFrame.size()), LocalRect(), Opaque);
}

void TVellGif::DrawEmpty(Fmx::TCanvas& canvas)
{
    const QRectF r = CalcContentRect();
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, 0xFF666666);
    stroke.SetThickness(1);
    Fmx::TBrush white(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
    canvas.FillRect(r, 0, 0, Fmx::AllCorners, Opaque, white);
    // The half-unit inset centres the stroke of thickness 1 within whole pixels, so the lines stay
    // sharp.
    const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.DrawRect(inner, 0, 0, Fmx::AllCorners, Opaque, stroke);
    canvas.DrawLine(inner.topLeft() + QPointF(3, 3), inner.bottomRight() - QPointF(3, 3), Opaque, stroke);
    canvas.DrawLine(QPointF(inner.right() - 3, inner.top() + 3), QPointF(inner.left() + 3, inner.bottom() - 3), Opaque,
                    stroke);
    const QString label = QStringLiteral("Gif");
    canvas.Font() = Fmx::TFont();
    const QSizeF text(std::round(canvas.TextWidth(label) + 10), std::round(canvas.TextHeight(label) + 10));
    const QRectF box(QPointF(std::round((Width() - text.width()) / 2), std::round((Height() - text.height()) / 2)),
                     text);
    // The label is left out when its box does not fit at least one unit inside the component, so a
    // small component shows only the cross.
    if (!LocalRect().adjusted(1, 1, -1, -1).contains(box))
        return;
    const QRectF labelBox = box.adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.FillRect(labelBox, 2, 2, Fmx::AllCorners, Opaque, white);
    canvas.Fill().SetColor(0xFF000000);
    canvas.FillText(labelBox, label, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellGif::FitToWidth()
{
    // Keeps the source's proportions: a 300 x 200 GIF at width 150 gets height 150 * 200 / 300 =
    // 100. The empty check also rules out a zero divisor, and before the first load nothing
    // happens.
    if (!FSourceSize.isEmpty() && !FURL.isEmpty())
        SetHeight(Width() * FSourceSize.height() / FSourceSize.width());
}

void TVellGif::FitToHeight()
{
    if (!FSourceSize.isEmpty() && !FURL.isEmpty())
        SetWidth(Height() * FSourceSize.width() / FSourceSize.height());
}

void TVellGif::ActualSize()
{
    if (!FSourceSize.isEmpty())
        SetSize(QSizeF(FSourceSize));
}

void TVellGif::DoAutoSizeChanged(bool value)
{
    if (value) {
        // With automatic size on, the file decides the size, so the user's resize directions are
        // taken away; switching it off gives both back and keeps the current size.
        SetSizeModes({});
        AutoSize();
    } else {
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    }
}

void TVellGif::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("IsAutoSize"), !FURL.isEmpty());
}

void TVellGif::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("URL", FURL);
}

void TVellGif::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    SetURL(ReadXmlPropString("URL"));
}

// The URL and the size change together: run through the page's edit entry
// (LoadImageAsEdit), one undo step gives both back.
void TVellGif::LoadImage()
{
    IVellImagePicker* picker = VellImagePicker();
    TPickedImage picked;
    if (!picker || !picker->PickGif(picked) || picked.FileName.isEmpty())
        return;
    SetURL(picked.FileName);
    if (!picked.Size.isEmpty())
        SetSize(QSizeF(picked.Size));
    // SetURL ignores an unchanged path, so picking the same file again would not reload it;
    // clearing the flag here makes the next paint read it anew.
    FIsLoaded = false;
    RepaintCom();
}

void TVellGif::DoDoubleClickAfterSelected(float, float)
{
    if (IVellImagePicker* picker = VellImagePicker())
        picker->LoadImageAsEdit(*this);
}

void RegisterGifComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Gif", TVellGif, "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "Gif", {"URL", ""});
}
