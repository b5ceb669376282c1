#pragma once
// The clipboard round trip of copied components: the sheet goes to the
// clipboard as text, and comes back placed sensibly on the current canvas
// with fresh identities. Repeated pastes onto the source page step down and
// right so that the copies do not hide each other.
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class IVellCopyPasteWorker;
class IVellPasteGroup;
class TVellComponent;

class TCopyHelper {
public:
    // Whether component XML may go into a repeater (the repeater kind
    // installs its check); without one everything is accepted.
    using TInsertXmlValidator = std::function<bool(const QString& xml)>;

    void Copy(const QString& comXMLData, const QRectF& selRect);
    // The clipboard's text when it holds a sheet, else empty.
    QString GetClipboartValidXML() const;
    void ResetCounter();
    // Pastes a sheet the caller read from the clipboard (and may have
    // prepared for the target project) into the worker's active group;
    // created components are appended to resultList. Text that is no sheet
    // pastes nothing and raises nothing.
    void PasteSheet(IVellCopyPasteWorker& pageWorker, QString sheet, QList<TVellComponent*>& resultList,
                    bool isAutoLocalPoint, const QPointF& offsetPos);
    // Whether the text parses and its root is the copied-components envelope.
    static bool IsWellFormedSheet(const QString& sheet);
    // The sheet with its top-level components moved onto the canvas; empty
    // when nothing can be placed.
    QString DoAdjustComsXMLDataToWorkSpace(const QString& data, IVellCopyPasteWorker& pageWorker,
                                           bool ignorePoistionInXML, const QPoint& offsetPos, bool isSameProject);

    const QRectF& Paste_SourceSelComsRect() const { return FPaste_SourceSelComsRect; }
    int PasteCount() const { return FPasteCount; }

    void SetRepeaterInsertValidator(TInsertXmlValidator validator) { FRepeaterInsertValidator = std::move(validator); }

private:
    // The sheet's "pageID"; raises for text that is not well-formed.
    QString ReadSheetHeader(const QString& xml) const;
    QPointF ChooseOffset(IVellCopyPasteWorker& pageWorker, const QString& sheet, bool& isAutoLocalPoint,
                         const QPointF& offsetPos);
    QPointF NextShift();
    // A paste into a repeater's cell goes to every attached cell (and is
    // recorded there); false when the group lies in no repeater.
    static bool PasteIntoRepeater(IVellPasteGroup& group, const QString& sheet);

    int FPasteCount = 0;
    bool FIsPasteIncreaseInOtherPage = false;
    QRectF FPaste_SourceSelComsRect;
    TInsertXmlValidator FRepeaterInsertValidator;
};

TCopyHelper& CopyHelper();
