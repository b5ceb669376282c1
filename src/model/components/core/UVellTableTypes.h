#pragma once
// The value kinds the table and its editing overlay pass between them.
#include "model/components/core/UVellTypes.h"

namespace UVellTable {

using UVellTypes::TTableInsertMode;
using UVellTypes::TTableSelectMode;
using UVellTypes::TTableSelectType;

} // namespace UVellTable

// The editing overlay as the table sees it.
class ITableEditor {
public:
    virtual ~ITableEditor() = default;
    // Lays the overlay's bars and frames out again from the table.
    virtual void Refresh() = 0;
    // The table goes away: forget it.
    virtual void Unbundling() = 0;
};
