#pragma once
// The main window's page-map commands: the mind map over the whole window
// and the export-tree dialog. The window hands over what they need; the
// mind map's lifetime (open, written back, released) is kept here.
#include "app/UMainMapLayer.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QWidget;
class TMindMapPresenter;
class TProjectManager;
class TVellAbstractNode;

class TMainPageMaps : public QObject {
public:
    struct TServices {
        std::function<TProjectManager*()> Manager;
        std::function<int(QDialog&)> RunDialog;
    };

    TMainPageMaps(QWidget& window, TServices services);
    ~TMainPageMaps() override;

    void Bind(QAction* mindMap, QAction* exportTree);
    void OpenMindMap();
    // Closes an open mind map as its close button does; false when it stays
    // (its changes could not be written and the user keeps editing).
    bool CloseMindMap();
    void ExportTree();
    TMindMapPresenter* MindMap() const { return FMindMap.get(); }

private:
    void MindMapClosed(bool changed, const QString& pageID);
    // The first page or folder selected in the project tree, as its
    // display lists them.
    TVellAbstractNode* Selection() const;

    QWidget& FWindow;
    TServices FServices;
    std::unique_ptr<TMindMapPresenter> FMindMap;
    TMainMapLayer FLayer;
};
