#pragma once
// The owner of a table's model and the table component's one door to cell
// and border properties: named values read from and applied to a list of
// cells, border properties of an index range, the divider lines to draw, and
// the model's XML under the component's element.
#include "model/components/kinds/tables/UVellTableMatrix.h"

#include <QSizeF>
#include <QVariant>

namespace UVellTable {

class TPropertyService {
public:
    // A 3 x 3 table whose first row carries the header texts.
    TPropertyService();
    TPropertyService(const TPropertyService&) = delete;
    TPropertyService& operator=(const TPropertyService&) = delete;

    TBraceGrid& BraceGrid() { return FGrid; }
    const TBraceGrid& BraceGrid() const { return FGrid; }
    TMatrixMap& MatrixMap() { return FMatrix; }
    const TMatrixMap& MatrixMap() const { return FMatrix; }

    // The value of the named property of the last cell, or the cell default
    // for an empty list; an invalid variant for a name that is none.
    QVariant CheckVariantProperty(const TCellList& cells, const QString& name) const;
    // Applies the value to every cell of the list; nothing for a name that is
    // none. Font and wrap changes measure the cells again.
    void AplayVariantProperty(const TCellList& cells, const QString& name, const QVariant& value);
    static bool IsCellProperty(const QString& name);


    // The lines between vertically (horizontally) neighbouring cells, with
    // their end points set; hidden ones too.
    QList<TTableLine*> GetDiliverHoriLine() const;
    QList<TTableLine*> GetDiliverVertLine() const;

    TCellList GetAllCells() const { return FMatrix.GetTableCells(); }
    // Copies IsShow into every cell and measures it.
    void InitTableProperty();
    bool IsShow() const { return FIsShow; }
    void SetIsShow(bool value) { FIsShow = value; }
    float TableWidth() const { return FGrid.TableWidth(); }
    float TableHeight() const { return FGrid.TableHeight(); }
    // Width 20 per column; height the grid's minimum table height.
    QSizeF GetTableMinSize() const;

    void SaveToXML(pugi::xml_node element) const;
    // Replaces the model by the one stored under the element. Stored tables
    // are outside input: counts, sizes and cell positions are checked before
    // anything is built. On a problem the model becomes the default table and
    // the problem is returned (empty on success).
    QString ReadFromXML(pugi::xml_node element);

private:
    // The default 3 x 3 table; its cells on a grid that already is.
    void MakeDefaultTable();
    void MakeDefaultCells();
    void DeferDefaultCells();
    QString BuildFromXML(pugi::xml_node element);

    TBraceGrid FGrid;
    TMatrixMap FMatrix{FGrid};
    bool FIsShow = true;
    // What InitTableProperty last gave the cells, for those not made yet.
    bool FDeferredIsShow = true;
};

} // namespace UVellTable
