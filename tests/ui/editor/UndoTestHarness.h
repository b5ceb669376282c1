#pragma once
// One face for the two page workers the undo tables run against: the test
// worker, whose group operations are made the simple way, and the editor's
// own page worker with a page of an in-memory project. A table that passes
// on both checks the history and the worker's group operations together.
#include "UndoTestWorker.h"
#include "common/ModifiedMarkAccess.h"

#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace UndoTest {

class TUndoHarness {
public:
    virtual ~TUndoHarness() = default;

    virtual IUndoPageWorker& Worker() = 0;
    virtual TVellGroup* Active() = 0;
    virtual TVellRootGroup* Root() = 0;
    virtual TUndoManager& Manager() = 0;
    // Shows a page with these "controls".
    virtual void Load(const QString& controlsXml) = 0;
    virtual bool SpecialModified() const = 0;
    virtual const QList<TAlertMessageRequest>& Alerts() const = 0;

    TVellComponent* Com(const QString& id) { return Root()->GetComByID(id, true); }
    TVellGroup* GroupOf(const QString& id) { return AsVellGroup(Com(id)); }
    QString PageXml()
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Root()->WriteChildrenXml(controls);
        return GroupTest::TFakeGroupWorker::Text(controls);
    }
    QString Selected() { return TUndoTestWorker::Ids(Active(), true); }
    // New groups are named NG1, NG2... so that the tables can name them.
    QString NextGroupID() { return QStringLiteral("NG%1").arg(++FNewGroups); }

private:
    int FNewGroups = 0;
};

class TFakeHarness : public TUndoHarness {
public:
    IUndoPageWorker& Worker() override { return W; }
    TVellGroup* Active() override { return W.Active; }
    TVellRootGroup* Root() override { return W.Root; }
    TUndoManager& Manager() override { return W.Manager; }
    void Load(const QString& controlsXml) override { W.Load(controlsXml); }
    bool SpecialModified() const override { return W.SpecialModified; }
    const QList<TAlertMessageRequest>& Alerts() const override { return W.Alerts.Messages; }

    TUndoTestWorker W;
};

class TRealHarness : public TUndoHarness {
public:
    TRealHarness() : W(Params()) { Page = Doc.AddPage(Doc.MainModule(), "P"); }

    IUndoPageWorker& Worker() override { return W; }
    TVellGroup* Active() override { return W.ActiveGroup(); }
    TVellRootGroup* Root() override { return W.RootGroup(); }
    TUndoManager& Manager() override { return *W.UndoManager(); }
    void Load(const QString& controlsXml) override
    {
        QBuffer buffer;
        buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\" "
                        "defaultW=\"800\" defaultH=\"600\">" +
                        controlsXml + "</vellup>")
                           .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        Page->PageDocument()->LoadFromStream(buffer);
        ASSERT_TRUE(W.Session().LoadPage(Page, false, false));
        // Naming the new page marked it; the tables look for marks the edits make.
        SetSpecialModifiedMark(Page, false);
    }
    bool SpecialModified() const override { return Page->IsSpecialModified(); }
    const QList<TAlertMessageRequest>& Alerts() const override { return AlertService.Messages; }

    static TVellProjectParams Params()
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtWeb;
        params.FDefaultPageSize = QSize(800, 600);
        return params;
    }

    QxComsTest::TScriptedAlertService AlertService;
    TMemoryDocument Doc;
    TVellPage* Page = nullptr;
    TVellPageWorker W;
};

struct THarnessKind {
    const char* Name;
    std::function<std::unique_ptr<TUndoHarness>()> Make;
};

inline std::vector<THarnessKind> HarnessKinds()
{
    return {{"FakeWorker", [] { return std::unique_ptr<TUndoHarness>(std::make_unique<TFakeHarness>()); }},
            {"PageWorker", [] { return std::unique_ptr<TUndoHarness>(std::make_unique<TRealHarness>()); }}};
}

} // namespace UndoTest
