#pragma once
// The library commands the side panel and the manager dialog share: make,
// import, edit, export and delete a library. Each tells the user how it
// went and marks the side panel for a rebuild when what it shows changed.
#include <QString>

class QWidget;
class TVellUserLib;
class TVellUserLibManager;

class TUserLibCommands {
public:
    static TVellUserLib* CreateLibrary(TVellUserLibManager& manager, QWidget* parent);
    static TVellUserLib* ImportLibrary(TVellUserLibManager& manager);
    static bool EditLibrary(TVellUserLibManager& manager, TVellUserLib& lib, QWidget* parent);
    static bool ExportLibrary(TVellUserLibManager& manager, TVellUserLib& lib);
    // After the user confirmed; false when kept.
    static bool DeleteLibrary(TVellUserLibManager& manager, TVellUserLib& lib);
    static QString FileFilter();
    static QString OpenFileFilter();
};
