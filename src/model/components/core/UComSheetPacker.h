#pragma once
// Wraps component XML in a sheet: one envelope element naming the page,
// project and platform the components come from. Copied components travel
// through the clipboard in it; the user library stores them in it.
#include <QList>
#include <QString>

class IVellCopyPasteWorker;
class TVellComponent;

// The element name that marks clipboard text as copied components.
inline const QString ComsSheetElementName = QStringLiteral("vellupform_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801");
inline const QString ComponentLibElementName = QStringLiteral("ComponentLib");

class TComSheetPacker {
public:
    // Empty for an empty list.
    QString PackCopyData(IVellCopyPasteWorker& pageWorker, const QList<TVellComponent*>& comList) const;
    QString PackLibraryData(IVellCopyPasteWorker& pageWorker, const QList<TVellComponent*>& comList) const;

private:
    QString PackData(const QString& elementName, IVellCopyPasteWorker& pageWorker,
                     const QList<TVellComponent*>& comList) const;
};

TComSheetPacker& ComSheetPacker();
