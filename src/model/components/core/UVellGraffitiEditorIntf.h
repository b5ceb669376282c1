#pragma once
// How a free drawing opens its in-place editor. Declared here, below the
// widgets; the editor side installs it while a window can edit pages, and
// without one a double click on a drawing does nothing.
class TVellGraffiti;

class IVellGraffitiEditor {
public:
    virtual ~IVellGraffitiEditor() = default;
    // Opens the editor over the drawing; nothing when one is open already
    // or the page cannot be edited.
    virtual void OpenGraffitiEditor(TVellGraffiti& com) = 0;
};

// Null while none is installed.
IVellGraffitiEditor* VellGraffitiEditor();
void SetVellGraffitiEditor(IVellGraffitiEditor* editor);
