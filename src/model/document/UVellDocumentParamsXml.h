#pragma once
// The stored forms of the document parameters: what each object writes into
// its element of the index or its configuration entry, and how it reads it
// back. Every value is read on its own: one unreadable value takes its
// default and leaves the others as stored. Acceptance of versions and the
// page-size failure belong to the readers of the whole index.
#include "model/document/UVellColorParams.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellPreviewParam.h"

#include <pugixml.hpp>

// "pageParam": writes "5.0" for both versions whatever the object holds.
void WritePageParamXml(pugi::xml_node pageParam, const TVellPageParam& param);
void ReadPageParamXml(pugi::xml_node pageParam, TVellPageParam& param);

// The index root ("ID", "name", "version") and "projectParam".
void WriteProjectParamXml(pugi::xml_node root, pugi::xml_node projectParam, const TVellProjectParam& param);
// A missing or (0,0) "pageSize" takes the platform's size; MtCustom keeps
// (0,0), for the caller to refuse.
void ReadProjectParamXml(pugi::xml_node root, pugi::xml_node projectParam, TVellProjectParam& param);
// The page size a project of that platform gets when none is stored.
QSize PlatformDefaultPageSize(TVellPlatform platform);

// The root "previews"; values are read through the properties, so OnChange
// reports each change.
void WritePreviewParamXml(pugi::xml_node previews, const TVellPreviewParam& param);
void ReadPreviewParamXml(pugi::xml_node previews, TVellPreviewParam& param);

// The root "colors"; reading replaces the favourites by the children.
void WriteColorParamsXml(pugi::xml_node colors, const TVellColorParams& param);
void ReadColorParamsXml(pugi::xml_node colors, TVellColorParams& param);

// "enterprise": its six attributes.
void WriteEnterpriseParamXml(pugi::xml_node enterprise, const TVellEnterpriseParam& param);
void ReadEnterpriseParamXml(pugi::xml_node enterprise, TVellEnterpriseParam& param);

// Colours as unsigned decimal; anything that is not a whole number within
// 32 bits reads as the default.
Fmx::TAlphaColor GetXmlAttrColor(pugi::xml_node node, const QString& name, Fmx::TAlphaColor defaultValue);
Fmx::TAlphaColor XmlTextToColor(const QString& text, Fmx::TAlphaColor defaultValue);
