#pragma once
// The fixed list of items the assist toolbar can show, in the order it shows
// them: which action each one runs, what kind of control it is, its picture
// and its hover text. One list for the process, built on first use.
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QString>

#include <optional>

enum class TVellAssistControlType { actButton, actComboEdit, actColorBox };

struct TVellComAssistItem {
    TVellComAssistActionKind Kind;
    TVellAssistControlType ControlType;
    // The picture's name in the resource manager; empty for none.
    QString IconAssets;
    std::optional<TVellMessageID> Tip;

    // The hover text in the current language, read each time: the list
    // lives for the process, the language may change.
    QString Tooltip() const { return Tip ? MessageText(*Tip) : QString(); }
};

class TVellComAssistConfig {
public:
    static const QList<TVellComAssistItem>& Items();

private:
    TVellComAssistConfig();
    QList<TVellComAssistItem> FItems;
};
