#pragma once
// The installation-wide colour store: the recently used colours, the global
// favourite colours and the picker sections the user last left expanded, kept
// in "GlobalColors.xml" of the config folder. The pickers are handed the lists
// and change them in place; the store only loads and saves them, and knows
// which picker drop-down is open so that the window can close it.
#include "base/utils/UGlobalTypes.h"
#include "base/options/UColorBoxTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <memory>
#include <vector>

class TVellColorsManager {
public:
    TVellColorsManager() = default;
    TVellColorsManager(const TVellColorsManager&) = delete;
    TVellColorsManager& operator=(const TVellColorsManager&) = delete;
    ~TVellColorsManager();

    // Most recent first.
    TColorValueList& RecentColors() { return FRecentColors; }
    // In the order the user added them.
    TColorValueList& FavoriteColors() { return FFavoriteColors; }
    TQxColorBoxExpandModes ExpandModes() const { return FExpandModes; }
    void SetExpandModes(TQxColorBoxExpandModes value) { FExpandModes = value; }

    // GetConfigFolder() + "/GlobalColors.xml".
    static QString FileName();
    // Reads the file; a missing file leaves the store as it is. A file that
    // cannot be read or parsed empties the store and is kept aside under
    // another name; when that rename fails, saving is refused from then on so
    // that the only copy of the user's colours is not overwritten.
    void Load();
    void LoadFromFile(const QString& fileName);
    // Replaces the file atomically; failures are logged, never raised, and
    // change nothing in memory. False when nothing was written.
    bool Save();
    bool SaveToFile(const QString& fileName);
    // The file's content for the current lists and modes.
    QByteArray ToXml() const;
    // Raises on malformed XML; bad numbers and names give defaults.
    void ReadXml(const QByteArray& bytes);

    bool IsPopup() const { return FCurrentColorBox != nullptr; }
    IQxColorBoxPopup* CurrentColorBox() const { return FCurrentColorBox; }
    // Written by the pickers only: set on opening, cleared on closing.
    void SetCurrentColorBox(IQxColorBoxPopup* box);
    // Told when a drop-down opens or closes (the window keeps Undo and Redo
    // off meanwhile).
    std::function<void()> OnPopupChanged;
    // Closes the open drop-down, telling its owner.
    void Close();
    // Empties both lists and the modes.
    void ClearColors();

private:
    TColorValueList FRecentColors;
    TColorValueList FFavoriteColors;
    TQxColorBoxExpandModes FExpandModes;
    IQxColorBoxPopup* FCurrentColorBox = nullptr;
    bool FSaveRefused = false;
};

// The single store, created on first use; main thread only.
TVellColorsManager* GetColorsManager();
// The store when one exists, without making one (for closing pickers while
// the program shuts down).
TVellColorsManager* ExistingColorsManager();
// Frees the store (after the main window saved it); the next use makes a new one.
void FreeColorsManager();
