#pragma once
// Master instances whose "masterID" names no master of the project (the
// master was removed by another program, or the page came from another
// project). Each lost master is made again from an instance's own element,
// once per lost ID, and every instance that named it is pointed at the new
// master, so that nothing the project writes names a master it does not hold.
//
// A page is checked when its content is first read: opening a large project
// reads only the pages it shows. Whatever reads every page while the project
// is held still (run mode, exports) has the rest checked first, so that it
// sees what the editor would show.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <pugixml.hpp>

class TVellDocument;
class TVellAbstractPage;

class TLostMasterRepair {
public:
    explicit TLostMasterRepair(TVellDocument& document) : FDocument(document) {}

    // Run on a document just opened: pages it read already are repaired
    // now, the others when first read.
    void Start();
    // A page's content was just read from `stored`. The pages repaired and
    // the masters made are marked modified, so the next save writes them;
    // nothing happens while the project is held.
    void PageRead(TVellAbstractPage& page, const QByteArray& stored);
    // Checks every page not read yet. Only a page that may name a lost master
    // is parsed; one the repair leaves as it was goes back to the data store
    // as the very bytes it was read from.
    void Finish();
    // Before a save: the save reads the modified pages it writes, while no
    // master may be added to the project, so those not read yet are checked
    // now; once a master was made, every page not read yet is, so that the
    // pages naming the same lost master name the one made.
    void BeforeWrite();

    int MadeCount() const { return int(FMade.size()); }

private:
    QList<TVellAbstractPage*> ContentNodes() const;
    void CheckUnread(TVellAbstractPage& page);
    bool EveryNamedMasterExists(const QByteArray& text);
    bool MasterExists(const QString& id);
    bool RepairLoaded(TVellAbstractPage& page);
    bool RepairInstance(pugi::xml_node control);
    QString MakeMaster(pugi::xml_node control);

    TVellDocument& FDocument;
    QSet<QString> FUnchecked; // IDs of the pages and masters not read since the open
    QHash<QString, bool> FMasterExists; // master ID -> whether the project holds it, for one check
    QHash<QString, QString> FMade; // lost ID -> ID of the master made for it
};
