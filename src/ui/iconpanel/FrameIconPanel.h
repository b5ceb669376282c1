#pragma once
// The icon side panel: a header with the title "Icons" and a menu button that
// switches between the vector picker ("Vector", shown first) and the bitmap
// picker ("Classic").
#include "model/icons/UIconDisplayIntf.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class TFrame_ClassicIcons;
class TFrame_VectorIcons;
class TQXSpeedButton;
class TVellIconEvent;

enum class TVellIconLibraryType { iltVectorIcon, iltClassicIcon };

class TFrame_IconPanel : public QWidget, public IIconDisplay {
public:
    TFrame_IconPanel(QWidget* parent, TVellIconEvent* event);

    void SetIconLibrary(const TPngLibraryPtr& library) { FIconLibrary = library; }
    void SetSvgLibrary(const TSvgLibraryPtr& library) { FSvgLibrary = library; }
    // Creates both pickers; the vector picker is current.
    void BuildInterface();
    void BuildLibrary() override;
    void SetSearchFocus() override;

    void SwitchTo(TVellIconLibraryType type);
    TVellIconLibraryType LibraryType() const { return FLibraryType; }
    TFrame_ClassicIcons* ClassicIcons() const { return FClassicIcons; }
    TFrame_VectorIcons* VectorIcons() const { return FVectorIcons; }
    QMenu* LibraryMenu() const { return FPopIconLib; }
    TQXSpeedButton* LibraryMenuButton() const { return FBtnIconLibMenu; }
    QAction* VectorItem() const { return FMenuItemVector; }
    QAction* ClassicItem() const { return FMenuItemClassic; }

private:
    IIconDisplay* Current() const;

    TVellIconEvent* FEvent;
    TVellIconLibraryType FLibraryType = TVellIconLibraryType::iltVectorIcon;
    TPngLibraryPtr FIconLibrary;
    TSvgLibraryPtr FSvgLibrary;
    QLabel* FLabIconTitle;
    TQXSpeedButton* FBtnIconLibMenu;
    QMenu* FPopIconLib;
    QAction* FMenuItemVector;
    QAction* FMenuItemClassic;
    QWidget* FRectFontIconLib;
    QWidget* FRectIconLib;
    TFrame_ClassicIcons* FClassicIcons = nullptr;
    TFrame_VectorIcons* FVectorIcons = nullptr;
};

// Lets the icon manager make this panel.
void RegisterIconPanelFactory();
