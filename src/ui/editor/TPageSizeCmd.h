#pragma once
// The page's size or orientation changed by a gesture on the canvas (its
// shell dragged, the page turned). The step keeps the page's frame
// attributes as they were written before and after, so taking it back gives
// the page exactly as it was stored, and the worker lays the page out again.
#include "model/history/TCommandBase.h"

#include <QList>
#include <QPair>
#include <QByteArray>

class TVellPageDocument;

class TPageSizeCmd : public TCommandBase {
public:
    using TAttributes = QList<QPair<QByteArray, QByteArray>>;

    static TAttributes FrameAttributes(const TVellPageDocument& document);

    TAttributes Before;
    TAttributes After;

    bool HasChange() const override { return Before != After; }
    int Count() const override { return HasChange() ? 1 : 0; }
    void Execute() override { Apply(Before); }
    void UnExecute() override { Apply(After); }

private:
    void Apply(const TAttributes& attributes);
};
