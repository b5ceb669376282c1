#pragma once
// The kinds, modes and drop target shared by the page tree and the trees
// derived from it.
#include <QObject>

class TVellTreeViewItem;

enum class TItemType { ItPage, ItModule };

enum class TItemLockType { ltLockMine, ltLockOthers, ltUnlock };

enum class TTreeIconType {
    titWhite,
    titWhiteSelected,
    titBlue,
    titBlueSelected,
    titGreen,
    titGreenSelected,
    titRed,
    titRedSelected,
    titYellow,
    titYellowSelected,
    titGray,
    titGraySelected,
    titFolderWhite,
    titFolderWhiteOpen,
    titFolderBlue,
    titFolderBlueOpen,
    titFolderGreen,
    titFolderGreenOpen,
    titFolderRed,
    titFolderRedOpen,
    titFolderYellow,
    titFolderYellowOpen,
    titFolderGray,
    titFolderGrayOpen,
    titMainModule
};
constexpr int TreeIconTypeCount = int(TTreeIconType::titMainModule) + 1;

enum class TMultiSelectionMode { MtNone, MtSameItemType, MtSameParent };

enum class TClipboardType { CtNone, CtCopyBranch, CtCopySingle, CtCut };

enum class TItemInVisualAreaMode { amContain, amUpOver, amDownOver };

enum class TDragMarker { DmAfter, DmEnter };

// Where a drop on the tree lands.
struct TDragData {
    TVellTreeViewItem* ParentItem = nullptr;
    TVellTreeViewItem* DestItem = nullptr;
    TDragMarker DragMarker = TDragMarker::DmAfter;
    // The tree's drag list or one document node; not owned.
    const void* DragSource = nullptr;
};
