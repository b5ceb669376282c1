#pragma once
// The tags of one icon library group: "All", "Recent" and one tag per group
// title of its packages, in the order the tag panel offers them. The Recent
// tag holds the icons used most recently, newest first.
#include "model/icons/UIconLibTypes.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TIconTagSource {
public:
    QString Title;
    int Priority = 0;
    // Borrowed icons; their library owns them.
    QList<TVellBaseIconAsset*>& List() { return FList; }
    const QList<TVellBaseIconAsset*>& List() const { return FList; }
    void Clear() { FList.clear(); }

private:
    QList<TVellBaseIconAsset*> FList;
};

class TIconTags : public IIconTags {
public:
    TIconTags();

    TIconTagSource* GetAll() override { return &FAllTag; }
    TIconTagSource* GetRecent() override { return &FRecentTag; }
    const QList<TIconTagSource*>& GetTags() override { return FShowTags; }
    // All when none was chosen.
    TIconTagSource* GetCurrent() override;
    // Only a tag of the show list is taken.
    void SetCurrent(TIconTagSource* current) override;
    // Fills the tags from the icons in display order, then calls proc (which
    // may fill Recent) and builds the show list.
    void LoadTags(const QList<TVellBaseIconAsset*>& assets, const std::function<void()>& proc) override;
    // Moves or puts the icon at the front of Recent; no limit in memory.
    void AddRecent(TVellBaseIconAsset* asset) override;

    TIconTagSource* GetOther() { return &FOtherTag; }

private:
    TIconTagSource FAllTag;
    TIconTagSource FRecentTag;
    // Titled but never filled nor shown.
    TIconTagSource FOtherTag;
    TIconTagSource* FCurrentTag = nullptr;
    std::vector<std::unique_ptr<TIconTagSource>> FMaps;
    QList<TIconTagSource*> FShowTags;
};
