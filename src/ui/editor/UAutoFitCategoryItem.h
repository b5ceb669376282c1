#pragma once
// One entry of the auto-fill panel: a flat row with a caption that reacts to
// a press and reports a click.
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

class TAutoFitCategoryItem : public QWidget {
public:
    explicit TAutoFitCategoryItem(QWidget* parent);

    QString Text() const { return FText; }
    void SetText(const QString& text);
    // The picture folder a picture entry stands for.
    const QString& CategoryID() const { return FCategoryID; }
    void SetCategoryID(const QString& id) { FCategoryID = id; }
    // Which text entry this is.
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool IsPressed() const { return FPressed; }

    std::function<void(TAutoFitCategoryItem* sender)> OnClick;

    static constexpr int ItemHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* FLabel = nullptr;
    QString FText;
    QString FCategoryID;
    int FTag = 0;
    bool FPressed = false;
};
