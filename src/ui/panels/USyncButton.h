#pragma once
// The small badge over the project sync button: whether the open cloud or
// team project has local changes. It passes clicks to the button below.
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QWidget>

class TSyncButton : public QWidget {
public:
    explicit TSyncButton(QWidget* parent = nullptr);

    void SetSyncState(TSyncState value);
    // Null for SyNone.
    const QImage& Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSyncState FSyncState = TSyncState::SyNone;
    QImage FPicture;
};
