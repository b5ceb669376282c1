#pragma once
// Replaces one component by a picture of itself: an image, or a group of the
// image and one hot spot per link area when the component has no link or
// several. The replacement keeps the component's ID, so links and
// interactions elsewhere that aim at it now aim at the picture; the commands
// of other components that only made sense for the old kind (its text and
// colours) are dropped. All of it is one step of the page's history, those
// dropped commands included, and a conversion that fails midway leaves the
// page as it was.
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TCmdArray;
class TVellComponent;
class TVellGroup;
class TVellPageWorker;

class TVellImageConversion {
public:
    // Asked before a group is converted, since its children's links and
    // interactions are lost; true goes on.
    using TConfirm = std::function<bool(const QString& question)>;

    TVellImageConversion(TVellPageWorker& worker, TConfirm confirm);

    // The replacement, or null when the user declined or the conversion
    // failed (LastError says why).
    TVellComponent* Convert(TVellComponent& com);
    const QString& LastError() const { return FLastError; }

    // Whether the menu offers to convert the component: not a picture
    // already, not a kind that cannot become another (a pop-up's own
    // content), not an invisible interaction, nothing inside a repeater's
    // cells (every cell shares it) and no child of a container that lays
    // out its children itself (alert window, sliding drawer, pop-up menu,
    // combo box).
    static bool IsOffered(const TVellComponent& com);
    // The menu command: the only selected component of the active group.
    static void Command(TVellPageWorker& worker);

    // The commands of other components dropped for a converted one.
    static const QStringList& DroppedCommands();

private:
    // Stores the picture in the document's images; its path.
    static QString StoreSnapshot(TVellComponent& com);
    TVellComponent* BuildReplacement(TVellComponent& com, TVellGroup& parent, const QString& picture);
    static TVellComponent* BuildImage(TVellGroup& parent, const QString& picture);
    TVellComponent* BuildHotSpotGroup(TVellComponent& com, TVellGroup& parent, const QString& picture);
    // Drops the commands aimed at the component from every other component,
    // each change recorded into step.
    void DropCommandsAimedAt(const TVellComponent& com, TCmdArray& step);
    static void CopyLook(const TVellComponent& from, TVellComponent& to);

    TVellPageWorker& FWorker;
    TConfirm FConfirm;
    QString FLastError;
};
