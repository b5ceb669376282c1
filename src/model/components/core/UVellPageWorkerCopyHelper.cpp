/*
 * Puts copied components on the clipboard as sheet XML and pastes such a sheet into the active
 * group. PasteSheet leads the way: it checks the sheet, chooses an offset, rewrites the positions
 * in the XML, renews the IDs and only then creates components, either through the repeater or
 * directly in the group. The paste counter and the other-page flag live on between calls, so that
 * repeated pastes step away from each other, and Copy resets them. Until the old selection is
 * cleared, a refused sheet leaves the group unchanged.
 */
#include "model/components/core/UVellPageWorkerCopyHelper.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterPaste.h"

#include "base/core/Error.h"
#include "base/core/NumberText.h"
#include "base/utils/UClipboardText.h"
#include "base/utils/UXmlHelpers.h"
#include "model/components/core/UVellWorkerOptions.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellCopyPasteIntf.h"

#include <cmath>
#include <vector>

namespace {

constexpr int PasteStep = 6;

// Takes direct children only. The nodes are handles into the document, which must outlive the
// returned list.
std::vector<pugi::xml_node> TopLevelControls(pugi::xml_node sheet)
{
    std::vector<pugi::xml_node> controls;
    for (pugi::xml_node c = sheet.child("control"); c; c = c.next_sibling("control"))
        controls.push_back(c);
    return controls;
}

// Clamped, so that the sides and the sums of the bounds below fit an int.
int GeometryAttr(pugi::xml_node control, const QString& name)
{
    return int(ClampGeometryValue(double(GetXmlAttrInt64(control, name, 0))));
}

QRect ControlPixelRect(pugi::xml_node control)
{
    return QRect(GeometryAttr(control, QStringLiteral("x")), GeometryAttr(control, QStringLiteral("y")),
                 GeometryAttr(control, QStringLiteral("w")), GeometryAttr(control, QStringLiteral("h")));
}

// The smallest rectangle holding every top-level control; empty for none.
QRectF SheetBounds(const std::vector<pugi::xml_node>& controls)
{
    if (controls.empty())
        return {};
    QRect first = ControlPixelRect(controls.front());
    // The far edges are summed by hand because QRect::right() is one less than x + width: x = 10
    // and width = 20 must give 30, not 29.
    int left = first.x(), top = first.y(), right = first.x() + first.width(), bottom = first.y() + first.height();
    for (pugi::xml_node control : controls) {
        const QRect r = ControlPixelRect(control);
        left = std::min(left, r.x());
        top = std::min(top, r.y());
        right = std::max(right, r.x() + r.width());
        bottom = std::max(bottom, r.y() + r.height());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// On unreadable text the result is false and bounds keeps its value.
bool SheetBoundsOfText(const QString& xml, QRectF& bounds)
{
    pugi::xml_document doc;
    if (!LoadXmlText(doc, xml))
        return false;
    bounds = SheetBounds(TopLevelControls(doc.document_element()));
    return true;
}

// The placement operations on the top-level controls of one sheet; C is
// their bounds, kept in step with every move.
class TSheetPlacer {
public:
    // C is computed from the member, since the parameter has been moved from by then; FControls
    // must therefore stay declared before C.
    TSheetPlacer(std::vector<pugi::xml_node> controls, IVellCopyPasteWorker& worker)
        : FControls(std::move(controls)), FWorker(worker), C(SheetBounds(FControls))
    {
    }

    // The delta is rounded once and applied alike to the nodes and to C, so 2.6 moves both by 3
    // and they don't drift apart.
    void MoveAll(const QPointF& delta)
    {
        const int dx = int(std::lround(delta.x())), dy = int(std::lround(delta.y()));
        if (dx == 0 && dy == 0)
            return;
        for (pugi::xml_node control : FControls) {
            SetXmlAttrInt(control, QStringLiteral("x"), GetXmlAttrInt(control, QStringLiteral("x"), 0) + dx);
            SetXmlAttrInt(control, QStringLiteral("y"), GetXmlAttrInt(control, QStringLiteral("y"), 0) + dy);
        }
        C.translate(dx, dy);
    }
    void MoveTo(const QPointF& point) { MoveAll(point - C.topLeft()); }
    // The worker is asked about the sheet as one rectangle, so the controls keep their places
    // relative to each other.
    void VerifyWhole()
    {
        MoveTo(FWorker.VerifyComPos(float(C.left()), float(C.top()), float(C.width()), float(C.height())));
    }
    // Each control on its own, for sheets larger than the room they get.
    void ClampEach(const QRectF& page, const QRectF& visible)
    {
        // The sheet starts at the corner of the view only if the whole page is in view, otherwise
        // at the corner of the page.
        const bool pageInView = visible.contains(page.topLeft()) && visible.contains(page.bottomRight());
        MoveTo(pageInView ? visible.topLeft() : page.topLeft());
        for (pugi::xml_node control : FControls) {
            const QRect r = ControlPixelRect(control);
            // The capped sides serve only the question to the worker and aren't written back: a
            // control 3000 wide on a page of 1920 is placed as if it were 1920 wide, but stays
            // 3000.
            const int w = std::min(r.width(), int(std::lround(page.width())));
            const int h = std::min(r.height(), int(std::lround(page.height())));
            const QPointF p = FWorker.VerifyComPos(float(r.x()), float(r.y()), float(w), float(h));
            SetXmlAttrInt(control, QStringLiteral("x"), int(std::lround(p.x())));
            SetXmlAttrInt(control, QStringLiteral("y"), int(std::lround(p.y())));
        }
    }

    std::vector<pugi::xml_node> FControls;
    IVellCopyPasteWorker& FWorker;
    QRectF C;
};

bool LargerThan(const QRectF& r, const QRectF& room)
{
    return r.width() > room.width() || r.height() > room.height();
}

} // namespace

void TCopyHelper::Copy(const QString& comXMLData, const QRectF& selRect)
{
    // Must precede the next line, as the reset also clears the source rectangle.
    ResetCounter();
    FPaste_SourceSelComsRect = selRect;
    SetClipboardText(comXMLData); // a failing clipboard only loses the copy
}

// A quick search for the element name only; IsWellFormedSheet does the real parsing before a
// paste.
QString TCopyHelper::GetClipboartValidXML() const
{
    const QString text = GetClipboardText();
    return text.contains(ComsSheetElementName, Qt::CaseSensitive) ? text : QString();
}

void TCopyHelper::ResetCounter()
{
    FPasteCount = 0;
    FIsPasteIncreaseInOtherPage = false;
    FPaste_SourceSelComsRect = QRectF(0, 0, 0, 0);
}

QString TCopyHelper::ReadSheetHeader(const QString& xml) const
{
    pugi::xml_document doc;
    if (!LoadXmlText(doc, xml))
        throw EKarvexError(QStringLiteral("The copied components can not be read."));
    return GetXmlAttrText(doc.document_element(), QStringLiteral("pageID"), QString());
}

// Counts first, so the pastes after a reset are shifted by 6, 12, 18 and so on in both directions.
QPointF TCopyHelper::NextShift()
{
    ++FPasteCount;
    return QPointF(PasteStep * FPasteCount, PasteStep * FPasteCount);
}

// The flag goes both ways: the same-place option sets it to true, and PasteSheet then treats the
// result as a shift of the stored positions. If it stays false, the result is the target point
// itself.
QPointF TCopyHelper::ChooseOffset(IVellCopyPasteWorker& pageWorker, const QString& sheet, bool& isAutoLocalPoint,
                                  const QPointF& offsetPos)
{
    if (PasteComAtSamePlaceOption()) {
        isAutoLocalPoint = true;
        return {0, 0};
    }
    if (!isAutoLocalPoint)
        return offsetPos;
    if (ReadSheetHeader(sheet) == pageWorker.CurrentPageID())
        return NextShift();
    QRectF bounds;
    SheetBoundsOfText(sheet, bounds);
    const QRectF view = pageWorker.ScrollViewRect();
    QPointF offset;
    // A sheet out of view is brought to the view's corner: with the view at (500, 300) and the
    // sheet at (20, 40), the offset is (480, 260).
    if (!view.intersects(bounds))
        offset = view.topLeft() - bounds.topLeft();
    if (FIsPasteIncreaseInOtherPage)
        return offset + NextShift();
    // The first paste on another page gets no step, and the next one gets 6. The reset clears the
    // flag too, so the flag must be set after it.
    ResetCounter();
    FIsPasteIncreaseInOtherPage = true;
    return offset;
}

bool TCopyHelper::IsWellFormedSheet(const QString& sheet)
{
    pugi::xml_document check;
    return !sheet.isEmpty() && LoadXmlText(check, sheet) &&
           QString::fromUtf8(check.document_element().name()) == ComsSheetElementName;
}

void TCopyHelper::PasteSheet(IVellCopyPasteWorker& pageWorker, QString sheet, QList<TVellComponent*>& resultList,
                             bool isAutoLocalPoint, const QPointF& offsetPos)
{
    IVellPasteGroup* group = pageWorker.ActiveGroup();
    // Clipboard text is untrusted: only a well-formed sheet is pasted, and
    // anything else leaves the page as it was, selection included.
    if (!group || !IsWellFormedSheet(sheet))
        return;

    const QPointF offset = ChooseOffset(pageWorker, sheet, isAutoLocalPoint, offsetPos);
    sheet = DoAdjustComsXMLDataToWorkSpace(sheet, pageWorker, !isAutoLocalPoint,
                                           QPoint(int(std::lround(offset.x())), int(std::lround(offset.y()))), true);
    if (sheet.isEmpty())
        return;
    TVellComponent& groupCom = group->Group().GroupCom();
    const bool inRepeater = !groupCom.RepeatID().isEmpty();
    if (inRepeater && FRepeaterInsertValidator && !FRepeaterInsertValidator(sheet))
        return;

    // The refusals all lie above this line; from here on the group changes.
    group->Group().SelNone(false);
    // Each way out below must switch the notifications on again: PasteIntoRepeater does so when it
    // pastes or throws, finish does so otherwise.
    group->SetIsStopZOrderChangedNotify(true);
    // Inside a repeater the copies need repeat IDs of their own, while elsewhere those outside
    // repeater items are dropped.
    if (inRepeater || group->IsRepeaterItem())
        RenewRepeatIDsInXml(sheet);
    else
        ClearRepeatIDsOutsideRepeaterItems(sheet);
    RenewComIDsInXml(sheet, int(group->Group().Items().size()));
    if (PasteIntoRepeater(*group, sheet)) {
        pageWorker.ClearInvalidInteractiveTarget(resultList);
        return;
    }

    // Runs after a failure too, so that components created before the exception are still
    // announced and selected. Notifications come back on before the selection is made.
    auto finish = [&] {
        pageWorker.ClearInvalidInteractiveTarget(resultList);
        group->NotificationComsAdd(resultList);
        group->SetIsStopZOrderChangedNotify(false);
        for (TVellComponent* com : resultList)
            group->AddComToSelItems(com);
        group->SelCurrentItems();
        groupCom.DispatchEvent(std::make_unique<TVellCreateComsFromXMLMessage>(
            sheet, TCreateComFromXMLZOrderMode::zmForceEqualEx, QPointF(0, 0)));
    };
    try {
        group->CreateComItemsByXMLStr(sheet, resultList, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqualEx,
                                      false);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Looks for the cell in the group itself, then above it. False means that no repeater is involved
// and nothing was pasted, so the caller goes on with the ordinary way.
bool TCopyHelper::PasteIntoRepeater(IVellPasteGroup& group, const QString& sheet)
{
    auto* container = dynamic_cast<TVellGroup*>(&group.Group().GroupCom());
    auto* cell = dynamic_cast<TVellRepeaterItem*>(container);
    if (!cell)
        cell = CellAbove(container);
    if (!container || !cell || !cell->Repeater())
        return false;
    // The repeater records the additions in every cell as one step; the
    // caller is given nothing more to record.
    QList<TVellComponent*> pasted;
    try {
        TRepeaterPaste::RunChecked(*cell, *container, sheet, pasted, QPointF(0, 0),
                                   TCreateComFromXMLZOrderMode::zmForceEqualEx);
    } catch (...) {
        // The caller's finish isn't reached from here, so the notifications must be restored
        // before the exception goes on.
        group.SetIsStopZOrderChangedNotify(false);
        throw;
    }
    group.NotificationComsAdd(pasted);
    group.SetIsStopZOrderChangedNotify(false);
    for (TVellComponent* com : pasted)
        group.AddComToSelItems(com);
    group.SelCurrentItems();
    return true;
}

// Returns the sheet with new positions. Empty input, a missing scroll area, a sheet without extent
// or an exception gives an empty string, on which PasteSheet stops.
QString TCopyHelper::DoAdjustComsXMLDataToWorkSpace(const QString& data, IVellCopyPasteWorker& pageWorker,
                                                    bool ignorePoistionInXML, const QPoint& offsetPos, bool)
{
    try {
        if (data.isEmpty() || !pageWorker.HasScrollArea())
            return {};
        pugi::xml_document doc;
        if (!LoadXmlText(doc, data))
            return {};
        std::vector<pugi::xml_node> controls = TopLevelControls(doc.document_element());
        if (controls.empty())
            return {};
        TSheetPlacer placer(std::move(controls), pageWorker);
        if (placer.C.width() <= 0 || placer.C.height() <= 0)
            return {};
        const QSizeF content = pageWorker.ContentSize();
        const QRectF page(0, 0, content.width(), content.height());
        const QRectF available = pageWorker.GetComsAvailablePositionArea();
        const QRectF visible = pageWorker.VisibleContentRect();
        const QRectF visiblePage = visible.intersected(page);

        if (ignorePoistionInXML) {
            // Here offsetPos is the place for the sheet's upper left corner. The controls are
            // placed one by one only if the sheet exceeds both the page and the view.
            placer.MoveTo(offsetPos);
            if (LargerThan(placer.C, page) && LargerThan(placer.C, visible))
                placer.ClampEach(page, visible);
            else
                placer.VerifyWhole();
        } else if (LargerThan(placer.C, available)) {
            placer.ClampEach(page, visible);
        } else if (!offsetPos.isNull()) {
            // The sheet is fetched into view before the shift, so that the paste step isn't lost,
            // and the worker's check comes last because the shift may push the sheet out again.
            if (!available.contains(placer.C))
                placer.MoveTo(visiblePage.topLeft());
            placer.MoveAll(offsetPos);
            placer.VerifyWhole();
        } else {
            // A sheet that starts left of the page isn't fetched into view; only the worker's
            // check may move it.
            if (placer.C.left() >= 0 && !visiblePage.contains(placer.C))
                placer.MoveTo(visiblePage.topLeft());
            placer.VerifyWhole();
        }
        return XmlDocumentText(doc);
    } catch (...) {
        return {};
    }
}

TCopyHelper& CopyHelper()
{
    // One helper serves all callers, so the paste counter is shared between pages; it is created
    // on the first call.
    static TCopyHelper helper;
    return helper;
}
