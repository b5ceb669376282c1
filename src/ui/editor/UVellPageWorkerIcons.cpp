// The canvas asks for a library (the icon library on an icon's double click).
#include "ui/editor/UVellPageWorker.h"

void TVellPageWorker::DispatchLibraryChange(TLibType libType)
{
    if (OnLibraryChange)
        OnLibraryChange(this, libType);
}
