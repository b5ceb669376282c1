#pragma once
// The context menu of a template list: "Mu_Open" for the selected row (its
// text says whether that creates, opens or first downloads) and "Mu_View",
// shown when the template has a preview address, which goes to the desktop's
// browser. A right click selects the row under the pointer first.
#include <QMenu>

#include <functional>

class QListWidget;

class TTemplateListMenu : public QMenu {
public:
    struct TRow {
        bool Selected = false;
        QString OpenText;
        QString ViewURL;
    };

    TTemplateListMenu(QListWidget& list, std::function<TRow()> row, std::function<void()> open);

    QAction* Mu_Open = nullptr;
    QAction* Mu_View = nullptr;

private:
    void Prepare();

    std::function<TRow()> FRow;
    QString FViewURL;
};
