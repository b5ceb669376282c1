#pragma once
// A change of the group structure: a group made or dissolved, a master
// instance made or dissolved, group editing entered or left. Members are
// entries without XML; the group is named by its key so that re-grouping
// gives it back its old ID and later steps still find it.
#include "model/components/core/UVellTypes.h"
#include "ui/editor/TComponentCommandBase.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <utility>

class TGroupCmd : public TComponentCommandBase {
public:
    TGroupType GroupType = TGroupType::GtGroup;

    bool HasChange() const override { return true; }
    void Execute() override;
    void UnExecute() override;

    // The group, new group or master instance concerned.
    void SetGroupCom(TVellComponent* com);
    void SetGroupComKey(const QString& key) { FGroupComKey = key; }
    const QString& GroupComKey() const { return FGroupComKey; }
    // The bounds a dissolved group had: making it again gives them back,
    // however far they reached beyond its children.
    void SetGroupBounds(const QRectF& bounds) { FGroupBounds = bounds; }
    // The members' places in their group before they were grouped: taking
    // the grouping back puts each where it was.
    void SetMemberPlaces(const QList<TVellComponent*>& members);

private:
    enum class TOperation { Group, UnGroup, Edit, EndEdit, Master, UnMaster };
    void Run(TOperation operation);
    // Group or Master: the members selected in the active group, then made
    // one under the recorded ID; nothing when a member is missing.
    void MakeGroup(bool master);
    void Dissolve(bool master);
    void SetEditing(bool editing);
    void RestoreMemberOrder();
    void RestoreGroupBounds(TVellGroup& group);

    QString FGroupComKey;
    QRectF FGroupBounds;
    QList<std::pair<QString, int>> FMemberPlaces;
};

enum class TEditGroupType { egtEditGroup, egtEndEditGroup };

// Group editing entered or left by the user.
class TEditGroupCmd : public TComponentCommandBase {
public:
    TEditGroupType EditGroupType = TEditGroupType::egtEditGroup;

    bool HasChange() const override { return true; }
    bool ChangesContent() const override { return false; }
    void Execute() override;
    void UnExecute() override;

    // The group to enter when this step is entered again.
    void SetGroupCom(TVellComponent* com);
    // The group whose editing is to be ended.
    void SetUnEditGroup(TVellComponent* com);
    const QString& EditGroupKey() const { return FEditGroupKey; }
    const QString& UnEditGroupKey() const { return FUnEditGroupKey; }

private:
    void Enter();
    void Leave();

    QString FEditGroupKey;
    QString FUnEditGroupKey;
};

// Called by the page worker when group editing is entered (group: where an
// automatic chain started, other: the group entered) or left (group: the
// group left, other: where the chain started). Records nothing and says
// nothing on failure. along, when given, is taken back and made again with
// the step (the groups fitted as they were left).
void RecordEditGroup(TVellGroup* group, TEditGroupType type, TVellGroup* other,
                     std::unique_ptr<TCommandBase> along = nullptr);
