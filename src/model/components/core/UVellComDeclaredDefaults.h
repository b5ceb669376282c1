#pragma once
// The stored defaults as the kinds declare them: for each kind registered
// with defaults (and each stored element that is no kind), what its classes
// declare with PLV_STORED_DEFAULT, laid over with what its registration says
// (PLV_COM_DEFAULTS). ComDefaultDataMaps() is made of these.
#include "model/components/core/UVellComDefaultData.h"

QList<TVellComDefaultDataMaps::TEntry> DeclaredComDefaults();
