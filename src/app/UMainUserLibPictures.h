#pragma once
// Pictures chosen by the user go into one of their libraries, each as a
// picture component made by the canvas, at most a hundred at a time and
// while the library has room, behind a veil that tells how far it got.
class QWidget;
class TVellPageWorker;
class TVellUserLib;
class TVellUserLibManager;

class TMainUserLibPictures {
public:
    // Asks for the files and imports them; the panel shows the library
    // afterwards when anything went in.
    static void Import(TVellUserLibManager& manager, TVellUserLib& lib, TVellPageWorker& worker, QWidget& window);
};
