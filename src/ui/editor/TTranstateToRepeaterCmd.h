#pragma once
// A selection turned into a repeater: taking it back puts the replaced
// components in place of the repeater, making it again the reverse.
#include "model/history/TCommandBase.h"

#include <QStringList>

class TTranstateToRepeaterCmd : public TCommandBase {
public:
    // repeatParentID: the group the repeater was made in; oldData and
    // repeatData: the replaced components and the repeater, each as a list
    // of component elements; selComIDs: the components that were selected.
    TTranstateToRepeaterCmd(const QString& repeatParentID, const QString& oldEditGroupID, const QString& oldData,
                            const QString& repeatData, const QStringList& selComIDs, const QString& repeatID);

    bool HasChange() const override { return true; }
    void Execute() override;
    void UnExecute() override;

private:
    // Null when absent or no group.
    TVellGroup* FindGroup(const QString& id) const;
    // Leaves or enters groups until the one of that ID is being edited;
    // stops when it lies neither above nor below the active group.
    void RestoreEditing(const QString& groupID);
    // Raises when the group is gone: the components cannot be re-created.
    TVellGroup* RequireGroup() const;
    void SelectListed(TVellGroup& group);

    QString FGroupID;
    QString FOldData;
    QString FRepeatData;
    QStringList FSelComIDs;
    QString FRepeatID;
    QString FOldEditGroupID;
};
