#pragma once
// Reading the options file. The serializer gives up on the whole document at
// the first value that does not convert; the options must not lose every
// setting over one bad value, so the document is checked against the
// options' member map first and what does not fit is dropped.
#include "base/options/UPlotvaneOptions.h"

#include <QMetaType>
#include <QStringList>
#include <memory>

#include <rapidjson/document.h>

// Removes every pair (and list item) that the serializer could not read
// into its member: a value of the wrong JSON kind, a number that is none or
// out of range, an unknown enumeration name, a Boolean other than "True" or
// "False". Where a name repeats, all its pairs go, so the field keeps its
// default. The document must be parsed with numbers as strings, as the
// serializer parses. Returns the paths of what was removed ("worker/GridSize").
QStringList DropUnreadableOptionPairs(rapidjson::Value& document, QMetaType rootType);

// The options of an options file's bytes; raises for text that is no JSON
// object. fileName only names the file in the log.
std::unique_ptr<TAppOption> ReadAppOptionText(const QByteArray& bytes, const QString& fileName = {});

// Never fails. A missing file gives the defaults and writes nothing. A file
// that cannot be read, or holds no JSON object, is kept aside (KeepFileAside)
// and the defaults are written in its place. A value that does not fit keeps
// its field's default (logged). ComponentSkinType is always McWireframe.
std::unique_ptr<TAppOption> LoadAppOptionFile(const QString& fileName);
