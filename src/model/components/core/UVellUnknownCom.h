#pragma once
// The stand-in for a component whose kind this program does not know (a
// kind of a newer version, a misspelt or wrongly cased type id): it keeps the
// element it was read from and writes it back as it was, so that one such
// component neither refuses its page nor is lost when the page is saved. It
// shows where it lies as a dashed box naming the type id; moving or resizing
// it changes only its place in the element.
#include "model/components/core/UVellComponent.h"

#include <pugixml.hpp>

#include <memory>

class TVellUnknownCom : public TVellComponent {
public:
    TVellUnknownCom(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // Made for a type id the factory has no kind of, outside its group.
    static std::unique_ptr<TVellComponent> Make(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                IPageWorkerLayer* APageLayer, int AZOrder);

    // The element as it was read.
    pugi::xml_node StoredElement() const { return FStored.first_child(); }

protected:
    void XMLToProperty(pugi::xml_node comNode) override;
    // The element is kept as read with the id the component holds, which a
    // paste renews: the copy carries it.
    bool ReadsElementInPlace() const override { return false; }
    void PropertyToXML(pugi::xml_node comNode) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QString GetDisplayName() const override;

private:
    pugi::xml_document FStored;
    // The place as read, so that an unmoved stand-in keeps the stored texts.
    QRectF FReadBounds;
    int FReadZOrder = 0;
};
