#pragma once
// One template in a dialog's list: its thumbnail and title. The thumbnail is
// asked for once when it is not on disk yet; the request dies with the item,
// so a reply never reaches an item that is gone.
#include "model/templates/UAbstractTemplate.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QIcon>
#include <QListWidgetItem>

class TTemplateManager;

class TTemplateListItem : public QListWidgetItem {
public:
    static constexpr int ThumbSize = 200;

    TTemplateListItem(TTemplateManager& catalogue, const TAbstractTemplate& entry, QListWidget* list);

    const TAbstractTemplate& Template() const { return FTemplate; }
    bool IsRequest() const { return FIsRequest; }
    // A download's percentage, shown under the title.
    void SetProcess(int percent);

    // The thumbnail on disk, or the drawn stand-in while there is none (or it
    // is no picture).
    static QPixmap ThumbnailOf(const TAbstractTemplate& entry, const QString& templatesFolder);
    // The picture in that file scaled to the list, else the stand-in.
    static QPixmap ThumbnailFromFile(const QString& path);
    // The drawn stand-in: a blank page (the empty template) or a page of lines.
    static const QPixmap& StandIn(bool empty);

private:
    void ShowThumbnail();

    TTemplateManager& FCatalogue;
    TAbstractTemplate FTemplate;
    bool FIsRequest = false;
    Rtl::TFreeNotifier FCalls;
};
