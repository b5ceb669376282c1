#pragma once
// The component library of the left panel: the search box over the basic
// kinds and the drawer of the other groups. It offers only the kinds the
// project's platform has (a web page has no phone alert, a phone page no
// phone frame), and takes the words of a newly chosen language. A kind
// chosen in the search box goes onto the page as a double-click would.
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QListWidget;
class TVellDrawerGroup;
class QWidget;
class TQxSearchEdit;

class TMainComLibrary {
public:
    using TInsert = std::function<void(const QString& typeID)>;

    // Builds the library into the empty panel.
    TMainComLibrary(QWidget& panel, TInsert insert);
    TMainComLibrary(const TMainComLibrary&) = delete;
    TMainComLibrary& operator=(const TMainComLibrary&) = delete;
    ~TMainComLibrary();

    // The kinds of this platform from now on.
    void SetPlatform(UPlotvaneOptionsTypes::TVellPlatform platform);
    // The names, the groups' titles and the search follow the language.
    void LanguageChanged();
    // Takes the keyboard to the search box; false while it cannot show.
    bool FocusSearch();

    TQxSearchEdit* SearchBox() const { return FSearch; }

private:
    void Build();
    void Fill();

    QWidget& FPanel;
    TInsert FInsert;
    TQxSearchEdit* FSearch = nullptr;
    TVellDrawerGroup* FDrawer = nullptr;
    // The basic list first, then one list for each drawer group.
    QList<QListWidget*> FLists;
};
