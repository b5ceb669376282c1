/*
 * Holds pairs in a list kept free of repeated names by removing before appending, and encodes each
 * name and value before QUrlQuery joins them.
 */
#include "base/web/TParamHeaders.h"

#include "base/core/TextCoding.h"

#include <QUrl>
#include <QUrlQuery>

QString URLEncode(const QString& value)
{
    // Percent-encoded text is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void TParamHeaders::Add(const QString& name, const QString& value)
{
    AddFormHeader(name, value, TFormHeaderType::FhText);
}

void TParamHeaders::AddFormHeader(const QString& name, const QString& value, TFormHeaderType type)
{
    TParamPair pair{TrimControls(name), TrimControls(value), type};
    // Uses the trimmed name, so " a" replaces "a"; case counts, so "A" would stay beside it.
    Remove(pair.Header);
    FList.append(std::move(pair));
}

void TParamHeaders::Remove(const QString& name)
{
    FList.removeIf([&](const TParamPair& pair) { return pair.Header == name; });
}

QString TParamHeaders::ToURL() const
{
    // Items go in already encoded, so that QUrlQuery has no delimiter or "+"
    // left to misread.
    QUrlQuery query;
    for (const TParamPair& pair : FList)
        query.addQueryItem(URLEncode(pair.Header), URLEncode(pair.Value));
    return query.query(QUrl::FullyEncoded);
}
