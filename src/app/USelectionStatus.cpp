/*
 * Keeps one label in step with the page a worker shows. Attach subscribes to three page events,
 * and each handler runs the same Update, which reads page and selection afresh from the worker
 * instead of using the event's arguments. SelectionText turns that state into the text and touches
 * no members.
 */
#include "app/USelectionStatus.h"

#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include <QLabel>

#include <algorithm>

void TSelectionStatus::Attach(TVellPageWorker& worker, QLabel* label)
{
    FWorker = &worker;
    FLabel = label;
    TPageEvents& events = worker.Events();
    FPageLoaded = events.PageLoaded.Subscribe([this](TVellPage*) { Update(); });
    FSelectionChanged = events.SelectionChanged.Subscribe([this](const QList<TVellComponent*>*) { Update(); });
    FCanvasEmptied = events.CanvasEmptied.Subscribe([this] { Update(); });
}

void TSelectionStatus::Detach()
{
    // The label pointer is kept: an Update after Detach finds no worker and clears the text.
    FPageLoaded.Reset();
    FSelectionChanged.Reset();
    FCanvasEmptied.Reset();
    FWorker = nullptr;
}

void TSelectionStatus::Update()
{
    // The QPointer turns null once the label is destroyed, so a later event does nothing.
    if (!FLabel)
        return;
    TVellPage* page = FWorker ? FWorker->CurrentPage() : nullptr;
    QList<TVellComponent*> selection;
    // Without an active group the selection stays empty and the line shows the page's title.
    if (page && FWorker->ActiveGroup())
        selection = FWorker->ActiveGroup()->SelItems();
    FLabel->setText(page ? SelectionText(selection, page->Title()) : QString());
}

QString TSelectionStatus::SelectionText(const QList<TVellComponent*>& components, const QString& pageTitle)
{
    if (components.isEmpty())
        return pageTitle;
    const QString first = components.first()->DisplayName();
    if (components.size() == 1)
        return first;
    // Two components both named Button give the text with name and count 2; Button and Image give
    // the count alone.
    const bool same = std::all_of(components.begin(), components.end(),
                                  [&](const TVellComponent* com) { return com->DisplayName() == first; });
    const QString count = QString::number(components.size());
    if (same)
        return QString(MessageText(TVellMessageID::msgComSelectedMultiSameTips))
            .replace(QStringLiteral("%s"), first)
            .replace(QStringLiteral("%d"), count);
    return QString(MessageText(TVellMessageID::msgComSelectedMultiTips)).replace(QStringLiteral("%d"), count);
}
