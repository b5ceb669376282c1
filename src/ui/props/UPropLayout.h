#pragma once
// One row of a property panel: the title area (caption and state button)
// and the property's editor.
#include <QWidget>

class QHBoxLayout;
class QToolButton;
class TVellComponent;
class TVellPropObject;
class TPropTitleLabel;

class TPropLayout : public QWidget {
public:
    TPropLayout(QWidget* parent, const QString& propName);

    const QString& PropName() const { return FPropName; }
    TVellPropObject* PropObject() const { return FPropObject; }
    void SetPropObject(TVellPropObject* value) { FPropObject = value; }
    QWidget* LeftLayout() const { return FLeftLayout; }
    TPropTitleLabel* TextControl() const { return FTextControl; }
    QToolButton* StateButton() const { return FStateButton; }
    QWidget* Editor() const { return FEditor; }
    // Puts the editor after the title area: narrow editors (check boxes,
    // colour swatches) keep their width, the others take the rest.
    void SetEditor(QWidget* editor);
    // The state button's flag: filled when the component has a state for
    // the row's property.
    void RefreshStateFlag(const TVellComponent* com);
    // Title area width; 0 hides it.
    void SetTitleWidth(int width);

private:
    QString FPropName;
    TVellPropObject* FPropObject = nullptr;
    QHBoxLayout* FRow = nullptr;
    QWidget* FLeftLayout = nullptr;
    TPropTitleLabel* FTextControl = nullptr;
    QToolButton* FStateButton = nullptr;
    QWidget* FEditor = nullptr;
};
