#pragma once
// What the canvas exchanges with the clipboard and the libraries: copying,
// cutting and pasting components (also between pages and projects), the
// selection as a picture, the format painter, library icons and the user's
// own component libraries. The worker owns it; every change it makes is one
// step of the page's history.
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

class IIconAssetData;
class ISvgAssetData;
class TPropertyCmd;
class TVellComponent;
class TVellPageWorker;
class TVellUserLibAsset;
class TWholeComponentNotes;

class TCanvasClipboard {
public:
    explicit TCanvasClipboard(TVellPageWorker& worker) : FW(worker) {}

    // Puts the selection on the clipboard as a sheet that also carries the
    // masters and images it uses, so that another project can take it; a
    // single selected component becomes the format painter's source. False
    // without a page or a selection.
    bool CopyComToClipboard();
    // Copy, then the selection is deleted as one step.
    bool CutComToClipboard();
    // Pastes the clipboard's sheet into the active group as one step and
    // selects what came; list (may be null) receives it. Anything but a
    // well-formed sheet changes nothing.
    void PasteComFromClipboard(QList<TVellComponent*>* list, bool isAutoLocalPoint, const QPointF& offsetPos);
    void PasteComSheet(const QString& sheet, QList<TVellComponent*>* list, bool isAutoLocalPoint,
                       const QPointF& offsetPos);
    // The shown selected components as one picture at scale 1; null when
    // none is shown.
    QImage SelectionPicture();
    // SelectionPicture onto the clipboard; false when there was none.
    bool CopyComBitmapToClipoard(bool isCopyContent);
    // Gives the style properties of the source to the targets as one step
    // (the source itself and unchanged values left out); a source freed in
    // the meantime does nothing.
    void CopyComStyle(TVellComponent* sourceCom, const QList<TVellComponent*>& destComList,
                      bool isNotifyPropertiesChange);
    void PasteComStyleFromCurrent();
    // The format painter's source; null when none or freed.
    TVellComponent* CurrentSourceStyleCom() const;
    // Gives the listed components that carry icons a library icon as one
    // step: a bitmap icon (icon) or a font glyph (svg); exactly one is
    // given. Older icon kinds take no glyph: the user is told and they stay
    // as they were. onApplied (the library's recent list) runs when some
    // component took the icon.
    void SetComsIconAsset(const IIconAssetData* icon, const ISvgAssetData* svg, const QList<TVellComponent*>& coms,
                          const std::function<void()>& onApplied);

    // ---- User libraries. Each adds one entry (name, library data, thumbnail
    // within 100 by 100) and leaves the page as it was; a failure is told to
    // the user, never raised, and gives false.
    // The selected components, with the masters and images they use.
    bool AddComToUserLib(TVellUserLibAsset& assetComLib, const QString& comName);
    // A picture file as one picture component named after the file.
    bool AddImageToUserLib(TVellUserLibAsset& assetComLib, const QString& fileName);

private:
    QString WithCarriedData(const QString& sheet);
    QString TakeInCarriedData(const QString& sheet);
    void RecordPasted(const QList<TVellComponent*>& coms);
    bool ApplyStyleStep(std::unique_ptr<TPropertyCmd> command, const TWholeComponentNotes& whole);
    TVellPageWorker& FW;
    TVellComponent* FStyleSource = nullptr;
    std::weak_ptr<const void> FStyleSourceLife;
    // Masters made here from pasted sheets, by source project and master ID,
    // so that pasting the same master again reuses the first copy.
    QHash<QString, QString> FCarriedMasters;
};
