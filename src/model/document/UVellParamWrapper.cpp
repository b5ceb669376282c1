/*
 * Moves the page, project and enterprise parameters between the index XML and parameter objects
 * that the caller owns. Each wrapper finds its element below the node it was given and hands it to
 * the matching XML function. The lookup goes through find-or-create, so even a read can add empty
 * elements to the tree. Page and project reads also check the stored versions and throw when the
 * data needs a newer program.
 */
#include "model/document/UVellParamWrapper.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellDocumentParamsXml.h"

#include <cassert>

const QString CurrentIndexVersion = QStringLiteral("2.9");
const QString CurrentPageVersion = QStringLiteral("5.0");

namespace {

// A file is readable when it is not newer than we are, or when its writer
// declared that a program of our version may still read it.
void CheckVersionAccepted(const QString& version, const QString& minAllowVersion, const QString& current)
{
    // Both versions must be above ours to refuse. Against a current "2.9", an index at "3.0" that
    // allows "2.8" still opens, while one at "3.0" that allows "3.0" throws.
    if (IsVersionAbove(version, current) && IsVersionAbove(minAllowVersion, current))
        throw EIngoreInfoError(MessageText(TVellMessageID::msgProjectOpenErrorByHighVersion));
}

pugi::xml_node ParamsChild(pugi::xml_node root, const QString& name)
{
    return FindOrCreateXmlChild(FindOrCreateXmlChild(root, QStringLiteral("params")), name);
}

} // namespace

TVellPageParamWrapper::TVellPageParamWrapper(TVellPageParam* param, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FParam(param)
{
    assert(param);
}

void TVellPageParamWrapper::ReadParams()
{
    ReadPageParamXml(ParamsChild(FXmlNode, QStringLiteral("pageParam")), *FParam);
    CheckVersionAccepted(FParam->Version, FParam->MinAllowVersion, CurrentPageVersion);
}

void TVellPageParamWrapper::WriteParams()
{
    WritePageParamXml(ParamsChild(FXmlNode, QStringLiteral("pageParam")), *FParam);
}

TVellProjectParamWrapper::TVellProjectParamWrapper(TVellProjectParam* param, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FParam(param)
{
    assert(param);
}

void TVellProjectParamWrapper::ReadParams()
{
    const pugi::xml_node projectParam = ParamsChild(FXmlNode, QStringLiteral("projectParam"));
    // The versions decide whether anything else may be trusted, so they are
    // checked before the rest is taken into the parameters.
    TVellProjectParam read;
    // Starting from the caller's values means that a field the reader leaves alone keeps its value
    // through the copy back.
    read.Assign(*FParam);
    ReadProjectParamXml(FXmlNode, projectParam, read);
    CheckVersionAccepted(read.Version, read.MinAllowVersion, CurrentIndexVersion);
    if (read.Params.FDefaultPageSize == QSize(0, 0))
        throw EKarvexError(MessageText(TVellMessageID::msgProjectOpenErrorByConfigInfo));
    // Reached only after both checks pass, so a refused project leaves the caller's parameters as
    // they were.
    FParam->Assign(read);
}

void TVellProjectParamWrapper::WriteParams()
{
    WriteProjectParamXml(FXmlNode, ParamsChild(FXmlNode, QStringLiteral("projectParam")), *FParam);
}

TVellEnterpriseInfoWrapper::TVellEnterpriseInfoWrapper(TVellEnterpriseParam* param, pugi::xml_node xmlNode)
    : TAbstractDocumentIndexReader(xmlNode), FParam(param)
{
    assert(param);
}

void TVellEnterpriseInfoWrapper::ReadParams()
{
    ReadEnterpriseParamXml(FindOrCreateXmlChild(FXmlNode, QStringLiteral("enterprise")), *FParam);
}

void TVellEnterpriseInfoWrapper::WriteParams()
{
    WriteEnterpriseParamXml(FindOrCreateXmlChild(FXmlNode, QStringLiteral("enterprise")), *FParam);
}
