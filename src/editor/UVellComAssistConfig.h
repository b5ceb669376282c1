#pragma once
// The fixed list of items the assist toolbar can show, in the order it shows
// them: which action each one runs, what kind of control it is, its picture
// and its hover text. One list for the process, built on first use; the hover
// texts are read again each time, so that a bar built after the texts load
// (or change language) shows them.
#include "components/UVellTypes.h"

#include <QList>
#include <QString>

enum class TVellAssistControlType { actButton, actComboEdit, actColorBox };

struct TVellComAssistItem {
    TVellComAssistActionKind Kind;
    TVellAssistControlType ControlType;
    // The picture's name in the resource manager; empty for none.
    QString IconAssets;
    // Current-language text, as of the last call of Items().
    QString Tooltip;
};

class TVellComAssistConfig {
public:
    static const QList<TVellComAssistItem>& Items();

private:
    TVellComAssistConfig();
    void ReadTooltips();
    QList<TVellComAssistItem> FItems;
    // The text of each item, by message; -1 for none.
    QList<int> FTipIds;
};
