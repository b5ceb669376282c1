#pragma once
// Several commands taken back and made again as one step.
#include "model/history/TCommandBase.h"

#include <memory>
#include <vector>

class TCmdArray : public TCommandBase {
public:
    int Count() const override { return int(FList.size()); }
    bool ChangesContent() const override;
    void BindWorker(IUndoPageWorker* worker) override;
    // Takes back the last command first.
    void Execute() override;
    void UnExecute() override;
    void AddCommand(std::unique_ptr<TCommandBase> command);

private:
    std::vector<std::unique_ptr<TCommandBase>> FList;
};
