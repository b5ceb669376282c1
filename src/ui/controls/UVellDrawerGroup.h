#pragma once
// An accordion: drawers one under the other, each a title bar above its
// content, of which at most one is open. The bars of the drawers above the
// open one stand at the top, those below it at the bottom, and the open
// drawer's content fills the space between. A click on a closed drawer's bar
// opens it and closes the other; a click on the open drawer's bar closes it,
// and with none open the bars stand one under the other from the top.
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class TVellDrawerTitle;

class TVellDrawerGroup : public QWidget {
    Q_OBJECT
public:
    explicit TVellDrawerGroup(QWidget* parent = nullptr);

    // A new drawer at the end, closed; the group takes the content.
    void AddItem(const QString& title, QWidget* content);
    int Count() const { return int(FItems.size()); }
    QString ItemTitle(int index) const;
    void SetItemTitle(int index, const QString& title);
    QWidget* Content(int index) const;

    // The open drawer, -1 when none is.
    int OpenItemIndex() const;
    // Opens that drawer and closes the others; an index outside the list
    // closes them all. Raises nothing: only the user's clicks do.
    void SetOpenItemIndex(int index);
    // What a click on the drawer's bar does: that drawer opens when closed
    // and closes when open, every other one closes, then ItemOpened.
    void OpenItem(int index);

Q_SIGNALS:
    // After a click changed the drawers: the open one's index, or -1.
    void ItemOpened(int openIndex);

private:
    struct TItem {
        TVellDrawerTitle* Title = nullptr;
        QWidget* Content = nullptr;
    };

    void LayOut();

    QList<TItem> FItems;
    QVBoxLayout* FColumn = nullptr;
};
