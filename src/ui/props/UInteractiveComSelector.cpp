/*
 * Shows the components of a page in a tree and reports the one the user picks. Popup fills the
 * self link and the tree from the worker, and a click, Return or the link all end in Report, which
 * calls OnSelected. The first selected item of the active group counts as the edited component for
 * both the link and the marker. FIsReporting links Report with hideEvent: it decides which of the
 * two schedules the deletion, so that the pop-up outlives a running handler.
 */
#include "ui/props/UInteractiveComSelector.h"

#include "ui/controls/UPopupPlacement.h"
#include "ui/props/UComRowNames.h"
#include "ui/controls/UToast.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int ComRole = Qt::UserRole + 1;

// Decides whether a child gets a row, from its own kind and that of its group. Borders never do.
// Children of a composite other than a ScrollView are hidden, as are components that refuse to be
// targets, but the forced kinds override both. A child of a Panel is thus listed even if it does
// not support being a target.
bool IsListed(const TVellGroup& group, const TVellComponent& child)
{
    const QString groupKind = group.TypeID();
    const QString kind = child.TypeID();
    if (kind == QLatin1String("Border"))
        return false;
    const bool hidden = !child.IsSupportSetAsTarget() ||
                        (dynamic_cast<const ICompositeCom*>(&group) && groupKind != QLatin1String("ScrollView"));
    const bool forced = groupKind == QLatin1String("Panel") || groupKind == QLatin1String("ContentPanel") ||
                        kind == QLatin1String("ScrollView") || kind == QLatin1String("ScrollViewContentPanel");
    return !hidden || forced;
}

// A small filled circle.
QIcon MarkerIcon()
{
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFF95555));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(dot);
}

// Null without a worker, without an active group or with an empty selection; callers must test it.
TVellComponent* FirstSelected(TVellPageWorker* worker)
{
    TVellGroup* active = worker ? worker->ActiveGroup() : nullptr;
    return active && !active->SelItems().isEmpty() ? active->SelItems().first() : nullptr;
}

} // namespace

TComponentTreeView::TComponentTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ComponentTreeView"));
    setHeaderHidden(true);
    setIndentation(17);
    // The arrow beside a group folds it and is no click on the row.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { PickItem(item); });
}

void TComponentTreeView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        event->accept();
        PickItem(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TComponentTreeView::SetPageWorker(TVellPageWorker* worker)
{
    // Stored before the tree is built, because BuildItems reads the selection and the active group
    // from it.
    FPageWorker = worker;
    clear();
    if (worker && worker->RootGroup())
        BuildItems(*worker->RootGroup(), nullptr, TComRowNames(worker->RootGroup()));
    expandAll();
    setCurrentItem(nullptr);
}

void TComponentTreeView::BuildItems(TVellGroup& group, QTreeWidgetItem* parentItem, const TComRowNames& names)
{
    const TVellComponent* source = FirstSelected(FPageWorker);
    for (TVellComponent* child : group.Items()) {
        // Skipping a group skips its whole subtree, since the recursion starts further down.
        if (!IsListed(group, *child))
            continue;
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        item->setText(0, names.RowName(*child));
        item->setToolTip(0, names.Hint(*child));
        // The row keeps a bare pointer and does not own the component, so the tree must be rebuilt
        // before it is used again after a component has been deleted.
        item->setData(0, ComRole, QVariant::fromValue<void*>(child));
        // The edited component carries the marker.
        if (child == source)
            item->setIcon(0, MarkerIcon());
        auto* inner = dynamic_cast<TVellGroup*>(child);
        const QString kind = child->TypeID();
        const bool plainGroup = kind == QLatin1String("__group__");
        // A Master shows as a single row. A plain group also stays closed unless it is the active
        // group itself, in which case its members are listed too.
        if (inner && kind != QLatin1String("Master") && (!plainGroup || inner == FPageWorker->ActiveGroup()))
            BuildItems(*inner, item, names);
    }
}

void TComponentTreeView::PickItem(QTreeWidgetItem* item)
{
    if (!item || !ClickProc)
        return;
    auto* com = static_cast<TVellComponent*>(item->data(0, ComRole).value<void*>());
    // This kind is listed so that its children can be reached, but it is refused as a target: the
    // user gets a toast and the pop-up stays open.
    if (com->TypeID() == QLatin1String("ScrollViewContentPanel")) {
        TToast::ShowToast(MessageFormat(TVellMessageID::msgInteractionTargetIsInvalid, {com->Caption()}));
        return;
    }
    ClickProc(com);
}

TInteractiveComSelector::TInteractiveComSelector(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("InteractiveComSelector"));
    // Closing must not delete the object directly; hideEvent and Report do that through
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#InteractiveComSelector { border: 1px solid #393939; background: white; }"));
    resize(300, 400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    FSelfLink = new QLabel(this);
    FSelfLink->setObjectName(QStringLiteral("SelfLink"));
    FSelfLink->setContentsMargins(10, 2, 10, 2);
    FSelfLink->setFixedHeight(30);
    FSelfLink->setCursor(Qt::PointingHandCursor);
    FSelfLink->setTextFormat(Qt::RichText);
    connect(FSelfLink, &QLabel::linkActivated, this, [this] { SelfLinkClick(); });
    column->addWidget(FSelfLink);
    FTree = new TComponentTreeView(this);
    FTree->ClickProc = [this](TVellComponent* com) { Report(com); };
    column->addWidget(FTree, 1);
}

TInteractiveComSelector::~TInteractiveComSelector() = default;

void TInteractiveComSelector::Popup(QWidget* placement, TVellPageWorker* worker)
{
    FPageWorker = worker;
    QString text = MessageText(TVellMessageID::msgInteractionLinkToSelf);
    if (TVellComponent* self = FirstSelected(worker))
        text += QStringLiteral(" (") + self->DisplayName() + QLatin1Char(')');
    // The component's name is free text shown as rich text, so characters such as < and & are
    // escaped to keep them from being read as markup.
    FSelfLink->setText(QStringLiteral("<a href=\"self\" style=\"color:#F95555\">%1</a>").arg(text.toHtmlEscaped()));
    FTree->SetPageWorker(worker);
    if (placement)
        PopupPlacement::PlaceBeside(*this, *placement, TPopupSide::Above);
    show();
    // The keys go to the tree: arrows choose a row, Return picks it.
    FTree->setFocus(Qt::PopupFocusReason);
}

void TInteractiveComSelector::SelfLinkClick()
{
    // Looked up again at the click instead of being kept from Popup; without a selection the click
    // does nothing.
    if (TVellComponent* self = FirstSelected(FPageWorker))
        Report(self);
}

void TInteractiveComSelector::Report(TVellComponent* picked)
{
    // Held alive until the handler has returned, whatever it closes.
    QPointer<TInteractiveComSelector> alive(this);
    // While this is set, a hide caused by the handler does not schedule the deletion in hideEvent.
    FIsReporting = true;
    if (OnSelected)
        OnSelected(picked);
    // The handler may have destroyed the pop-up outright, so members are touched only while the
    // guarded pointer is still set.
    if (alive)
        FIsReporting = false;
    // Makes up for the deletion that hideEvent skipped. If the handler left the pop-up open, it
    // stays usable and is freed when it is hidden later.
    if (alive && isHidden())
        deleteLater();
}

void TInteractiveComSelector::ClosePopup()
{
    hide();
}

// Closing without a pick frees the picker; a pick frees it after its handler.
void TInteractiveComSelector::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The deletion is deferred to the event loop because the widget is still inside its own event
    // handling here.
    if (!FIsReporting)
        deleteLater();
}
