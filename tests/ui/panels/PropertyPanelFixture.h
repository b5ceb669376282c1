#pragma once
// A page of the editor's own page worker with a few components, and the
// property area attached to it, for the property panel tests.
#include "ui/editor/UndoTestHarness.h"
#include "common/ModifiedMarkAccess.h"

#include "ui/controls/TQxSpinBox.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropPanelContainer.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <ostream>

#include "common/QtPrinters.h"
#include "common/InteractionsRegistration.h"

namespace PropPanelTest {

// The events the interaction panel's list offers: those with interactions;
// the others are greyed.
inline int OfferedEvents(const QListWidget& list)
{
    int count = 0;
    for (int i = 0; i < list.count(); ++i)
        count += (list.item(i)->flags() & Qt::ItemIsEnabled) ? 1 : 0;
    return count;
}

class PropertyPanelFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LanguageManager().LoadDefaultLanguage();
        RegisterInteractions();
    }
    static void TearDownTestSuite() { UnregisterInteractions(); }

    void SetUp() override
    {
        using GroupTest::Ctl;
        H.Load(GroupTest::Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 20, 40, 50, 20, 1) +
                                   Ctl("Label", "L", 30, 200, 80, 20, 2) + Ctl("Line", "N", 300, 300, 80, 20, 3)));
        SetModifiedMark(H.Page, false);
        Container.SetPageWorker(&H.W);
    }

    QList<TVellComponent*> Coms(const QStringList& ids)
    {
        QList<TVellComponent*> coms;
        for (const QString& id : ids)
            coms << H.Com(id);
        return coms;
    }
    // Selects on the canvas, as a click does; the area follows by itself.
    void Select(const QStringList& ids)
    {
        TVellGroup* group = H.W.ActiveGroup();
        group->SelNone(false);
        for (TVellComponent* com : Coms(ids))
            group->AddToSelection(com);
        H.W.UpdateSelection();
    }
    // The editor of a property in whichever panel shows it.
    template <class T = QWidget>
    T* Editor(const QString& propName)
    {
        for (TVellPropPanelBase* panel : Container.PropPanels())
            if (TPropLayout* row = panel->FindRow(propName); row && row->Editor())
                return dynamic_cast<T*>(row->Editor());
        return nullptr;
    }
    TPropLayout* Row(const QString& propName)
    {
        for (TVellPropPanelBase* panel : Container.PropPanels())
            if (TPropLayout* row = panel->FindRow(propName))
                return row;
        return nullptr;
    }
    // Whether the row is filled for the current selection.
    bool Shown(const QString& propName)
    {
        TPropLayout* row = Row(propName);
        return row && !row->isHidden() && row->PropObject();
    }
    int Steps() { return H.Manager().CurrentPage()->Header(); }

    UndoTest::TRealHarness H;
    TVellPropPanelContainer Container{nullptr};
};

} // namespace PropPanelTest
