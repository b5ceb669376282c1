#pragma once
// One account of the share dialog's list: its e-mail address and a
// "Delete" link that withdraws the share.
#include "model/userlibs/UVellUserLibSync.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

class TUserLibShareUserRow : public QWidget {
public:
    static constexpr int RowHeight = 40;

    TUserLibShareUserRow(const TVellUserLibSync::TShareUser& user, QWidget* parent = nullptr);

    const TVellUserLibSync::TShareUser& UserInfo() const { return FUserInfo; }
    std::function<void(const TVellUserLibSync::TShareUser&)> OnDeleteClick;

    QLabel* FLabEmail = nullptr;
    QToolButton* FLabDelete = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TVellUserLibSync::TShareUser FUserInfo;
};
