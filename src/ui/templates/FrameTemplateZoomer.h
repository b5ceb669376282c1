#pragma once
// The bubble over a template list: the category and the author of the
// template under the pointer, standing centred above its item and kept
// inside the list, so that it never hides the rows above the list (the
// category and the search) that the pointer is on its way to.
#include "model/templates/UAbstractTemplate.h"

#include <QFrame>

class QLabel;
class TTemplateManager;

class TFrame_TemplateZoomer : public QFrame {
public:
    TFrame_TemplateZoomer(TTemplateManager& catalogue, QWidget* parent);
    // A bubble whose owner names the category itself (ShowDetails only).
    explicit TFrame_TemplateZoomer(QWidget* parent);

    // Places the bubble over an area given in the parent's coordinates,
    // inside within (the parent's whole area when empty).
    void ShowControl(const QRect& area, const QRect& within = {});
    // Fills and shows the bubble; an empty template hides it.
    void SetSource(const TAbstractTemplate* entry);
    // Fills and shows the bubble for the template of that ID.
    void ShowDetails(const QString& id, const QString& category, const QString& author);
    // Hides the bubble; the next template shown fills it again.
    void HideDetails();
    const QString& ShownID() const { return FShownID; }

    QLabel* Txt_Details = nullptr;
    QLabel* Txt_Author = nullptr;

private:
    TTemplateManager* FCatalogue = nullptr;
    QString FShownID;
};
