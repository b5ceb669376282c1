#pragma once
// A library of the user as the canvas adds to it: the canvas knows only its
// own small interface, the library model knows nothing of the canvas.
#include "ui/editor/UVellUserLibAsset.h"

class TVellUserLib;

class TUserLibAddTarget : public TVellUserLibAsset {
public:
    explicit TUserLibAddTarget(TVellUserLib& lib) : FLib(lib) {}
    void Add(const TVellUserLibComAssetEntry& entry) override;

private:
    TVellUserLib& FLib;
};
