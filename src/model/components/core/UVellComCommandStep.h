#pragma once
// One step of filling a component's list of supported commands, as a kind
// takes it when the component is made. Kept as steps, the list is built only
// for the few components someone asks about; most are made, read and freed
// without that (opening a page).
#include "model/components/core/UVellInteractionIntf.h"

#include <QString>
#include <QVariant>

#include <vector>

struct TVellComCommandStep {
    enum class TKind : quint8 {
        Clear,
        Remove,
        AssignParam,
        CreateCommand,
        Visibility,
        Move,
        Resize,
        Rotate,
        Scale,
        SetColor,
        SetTextColor,
        SetText,
    };
    TKind Kind = TKind::Clear;
    QString CmdName;
    QString ParamName;
    QString Description;
    QVariant Value;

    // Whether the step is the one the fields would make, without making it:
    // most steps a component takes equal its kind's last ones.
    bool Is(TKind kind) const { return Kind == kind; }
    bool IsNamed(TKind kind, const QString& cmdName) const;
    bool IsParam(const QString& cmdName, const QString& paramName, const QString& description,
                 const QVariant& value) const;
    bool IsColor(TKind kind, quint32 color) const;
    bool IsText(const QString& text) const;
    // Takes the step on a real list.
    void ApplyTo(IVellInteractiveCommandList& list) const;
};

using TVellComCommandSteps = std::vector<TVellComCommandStep>;
