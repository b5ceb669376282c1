#pragma once
// A veil over the whole window while pictures go into a library one by one:
// it shows how many and which one, and keeps the user's clicks off the
// window underneath until the import is over.
#include <QWidget>

class QLabel;

class TUserLibImportOverlay : public QWidget {
public:
    explicit TUserLibImportOverlay(QWidget* window);
    void SetTexts(const QString& title, const QString& detail);
    QLabel* Title() const { return FTitle; }
    QLabel* Detail() const { return FDetail; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* FTitle = nullptr;
    QLabel* FDetail = nullptr;
};
