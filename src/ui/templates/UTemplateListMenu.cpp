/*
 * Builds the menu once and refreshes it before it is shown: the right click selects a row, Prepare
 * asks the owner's callback about it, and the menu pops up.
 */
#include "ui/templates/UTemplateListMenu.h"

#include "base/texts/UMessageID.h"
#include "platform/rtl/TUrlOpener.h"

#include <QListWidget>

TTemplateListMenu::TTemplateListMenu(QListWidget& list, std::function<TRow()> row, std::function<void()> open)
    : QMenu(&list), FRow(std::move(row))
{
    setObjectName(QStringLiteral("Pop_Template"));
    Mu_Open = addAction(QString());
    Mu_Open->setObjectName(QStringLiteral("Mu_Open"));
    Mu_View = addAction(MessageText(TVellMessageID::msgTemplatePreview));
    Mu_View->setObjectName(QStringLiteral("Mu_View"));
    connect(Mu_Open, &QAction::triggered, this, [open = std::move(open)] { open(); });
    // The address comes from the service: only a web address is opened.
    connect(Mu_View, &QAction::triggered, this, [this] { Rtl::UrlOpener().OpenUrl(FViewURL); });
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list, &QWidget::customContextMenuRequested, this, [this, &list](const QPoint& at) {
        // A click beside the rows keeps the current one, and the menu is then about that.
        if (QListWidgetItem* item = list.itemAt(at))
            list.setCurrentItem(item);
        // Has to follow setCurrentItem, since FRow describes the selected row.
        Prepare();
        // A scroll area reports the position in its viewport's coordinates.
        popup(list.viewport()->mapToGlobal(at));
    });
}

void TTemplateListMenu::Prepare()
{
    const TRow row = FRow();
    Mu_Open->setText(row.OpenText);
    Mu_Open->setEnabled(row.Selected);
    // Kept for Mu_View, which is triggered later, after Prepare has returned.
    FViewURL = row.ViewURL;
    Mu_View->setVisible(row.Selected && !Rtl::TUrlOpener::AllowedWebAddress(FViewURL).isEmpty());
}
