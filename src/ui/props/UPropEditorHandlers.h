#pragma once
// The change handlers of the property editors: each reads the new value back
// from its editor and hands it to the builder's report. None reacts while
// the editor is being filled.
class QWidget;
class TPropertyValueBuidler;

class TPropEditorHandlers {
public:
    // Connects the editor's change signals once, when it is made.
    static void Attach(TPropertyValueBuidler& builder, QWidget* editor);
};
