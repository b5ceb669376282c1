#pragma once
// One parameter of a web-service call and the list of them.
#include "base/web/HttpTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

struct THeaderParam {
    QString Key;
    QVariant Value; // text, number or Boolean
    TFormHeaderType HeaderType = TFormHeaderType::FhText; // FhFile: Value is a path

    // The text sent: Booleans as "True"/"False", numbers with ".".
    QString ValueText() const;
};

using THeaderParams = QList<THeaderParam>;

THeaderParam MakeHeaderParam(const QString& key, const QVariant& value,
                             TFormHeaderType type = TFormHeaderType::FhText);

// Always empty; for calls without parameters.
extern const THeaderParams NoHeaderParams;
