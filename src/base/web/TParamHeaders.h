#pragma once
// Ordered, name-unique lists of query parameters, HTTP headers or form fields.
#include "base/web/HttpTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TParamPair {
    QString Header; // the name
    QString Value;
    TFormHeaderType HeaderType = TFormHeaderType::FhText; // form fields only
};

class TParamHeaders {
public:
    // Trims both (blanks and control characters); a pair of the same name is
    // removed first, so a later value replaces an earlier one and moves to the end.
    void Add(const QString& name, const QString& value);
    void AddFormHeader(const QString& name, const QString& value, TFormHeaderType type);
    void Remove(const QString& name);

    int Count() const { return int(FList.size()); }
    const QList<TParamPair>& Pairs() const { return FList; }

    // The pairs in order as a fully encoded query ("a=1&b=x%26y"): a value can
    // never add or replace a pair ("&", "=", "+", "#" and "%" are encoded).
    QString ToURL() const;

private:
    QList<TParamPair> FList;
};

// Every byte of the UTF-8 form percent-encoded except letters, digits and
// "-", ".", "_", "~" (a "%" always becomes "%25").
QString URLEncode(const QString& value);
