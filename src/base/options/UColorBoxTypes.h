#pragma once
// The optional sections of the colour picker's drop-down. The names are
// stored in the colour store's file.
#include "base/core/Types.h"
#include "base/utils/UGlobalTypes.h"

#include <QObject>

#include <memory>
#include <vector>

namespace UColorBoxTypes {
Q_NAMESPACE

enum class TQxColorBoxExpandMode { emAdvance, emFavorite, emGlobalFavorite };
Q_ENUM_NS(TQxColorBoxExpandMode)

} // namespace UColorBoxTypes

using UColorBoxTypes::TQxColorBoxExpandMode;
using TQxColorBoxExpandModes = TEnumSet<TQxColorBoxExpandMode>;

// The colour lists the pickers show and edit in place.
using TColorValueList = std::vector<std::unique_ptr<TColorValue>>;

// What the colour store knows of an open picker drop-down: it can be closed.
class IQxColorBoxPopup {
public:
    virtual ~IQxColorBoxPopup() = default;
    // Closes the drop-down; with dispatchEvent the picker tells its owner.
    virtual void ClosePopup(bool dispatchEvent) = 0;
};
