#pragma once
// Text values of auto-fill: a person's name from the name lists, a date and
// time some way back in the past in a given format, an e-mail address made
// from a name and a pattern, or placeholder text of a given length.
#include "ui/editor/UAutoFitResourceBuilder.h"

#include <QDateTime>

class TStringResourceChildCategory;

class TAutoFitStringResourceBuilder : public TAutoFitResourceBuilder {
public:
    using TAutoFitResourceBuilder::TAutoFitResourceBuilder;

    // Empty when the store lacks what the request needs.
    QString GetResource(const TAutoFitParams& params) override;
    // Distinct values while fewer than 30 are asked for and the source has
    // that many; after a bounded number of draws, repeats fill the list.
    QStringList GetResources(const TAutoFitParams& params, int count) override;

    // A date and time shown in format: without a "y" as a time, with a "y"
    // and no "h" as the format says, with both in the locale's short date and
    // time form.
    static QString FormatDate(const QDateTime& value, const QString& format);
    // Distinct values stop being required from this count on.
    static constexpr int DistinctLimit = 30;

private:
    const TStringResourceChildCategory* Child(TAutoFitTextDataType kind) const;
    QString PeopleName(const TAutoFitParams& params) const;
    QString Date(const TAutoFitParams& params) const;
    QString Email() const;
    QString PickPart(const QString& list) const;
};
