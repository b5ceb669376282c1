#pragma once
// The configuration entries "Config/Preview.xml" and "Config/Colors.xml".
#include "model/document/UVellColorParams.h"
#include "model/document/UVellDocumentReader.h"
#include "model/document/UVellPreviewParam.h"

class TVellPreviewParamWrapper : public TAbstractDocumentReader {
public:
    // param must be given; it is not owned.
    explicit TVellPreviewParamWrapper(TVellPreviewParam* param);
    // Each setting through its property, so OnChange hears every change.
    // A null stream leaves the settings as they are.
    void ReadParams(QIODevice* stream) override;
    void WriteParams(QIODevice& stream) override;

private:
    TVellPreviewParam* FParam;
};

class TVellColorParamWrapper : public TAbstractDocumentReader {
public:
    explicit TVellColorParamWrapper(TVellColorParams* param);
    // Replaces the favourites. A "color" that is no whole number raises
    // EKarvexError and leaves the favourites as they were. A null stream
    // leaves them as they are.
    void ReadParams(QIODevice* stream) override;
    void WriteParams(QIODevice& stream) override;

private:
    TVellColorParams* FParam;
};
