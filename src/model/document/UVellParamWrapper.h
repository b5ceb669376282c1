#pragma once
// The readers of the parameter parts of the index: "pageParam",
// "projectParam" (with the root's ID and title) and "enterprise".
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellDocumentReader.h"

// The highest versions this program reads and writes.
extern const QString CurrentIndexVersion; // "2.9"
extern const QString CurrentPageVersion;  // "5.0"

class TVellPageParamWrapper : public TAbstractDocumentIndexReader {
public:
    // Both must be given; neither is owned.
    TVellPageParamWrapper(TVellPageParam* param, pugi::xml_node xmlNode);
    // Raises EIngoreInfoError when the pages need a newer program.
    void ReadParams() override;
    void WriteParams() override;

private:
    TVellPageParam* FParam;
};

class TVellProjectParamWrapper : public TAbstractDocumentIndexReader {
public:
    TVellProjectParamWrapper(TVellProjectParam* param, pugi::xml_node xmlNode);
    // Raises EIngoreInfoError for a newer index, EKarvexError when no page
    // size can be found (platform MtCustom without one stored).
    void ReadParams() override;
    void WriteParams() override;

private:
    TVellProjectParam* FParam;
};

class TVellEnterpriseInfoWrapper : public TAbstractDocumentIndexReader {
public:
    TVellEnterpriseInfoWrapper(TVellEnterpriseParam* param, pugi::xml_node xmlNode);
    void ReadParams() override;
    void WriteParams() override;

private:
    TVellEnterpriseParam* FParam;
};
