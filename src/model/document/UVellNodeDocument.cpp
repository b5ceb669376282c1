/*
 * Gives stores without packed entries a default that inflates at once.
 */
#include "model/document/UVellNodeDocument.h"

#include "model/document/UZipFileEx.h"

void IDocumentDataStore::AddPackedResource(const QString& name, const TZipRawEntry& entry)
{
    AddResource(name, TZipFileEx::Unpack(entry, name));
}
