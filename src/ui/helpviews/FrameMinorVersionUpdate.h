#pragma once
// The small dark bar that slides up in the main window's lower right corner
// when a minor update was downloaded and checked: install it (the owner
// decides what that means), read the release notes, or ignore this
// version. An update the service marks very important asks before it is
// ignored.
#include <QFrame>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TClickLabel;
class TUpdateChecker;

class TFrame_MinorVersionUpdate : public QFrame {
public:
    static constexpr int BarWidth = 400;
    static constexpr int BarHeight = 90;
    static constexpr int NotesHeight = 244;
    static constexpr int RightMargin = 30;
    static constexpr int BottomMargin = 50;

    explicit TFrame_MinorVersionUpdate(QWidget* window);

    void SetUpdateEntity(const TUpdateChecker& checker);
    // Slides in from below the window's bottom edge.
    void AniShow();
    // Goes on the next turn of the event loop.
    void Close();
    // Where the bar rests in a window of that size.
    QPoint RestingPlace() const;

    std::function<void(TFrame_MinorVersionUpdate&)> OnImmediateUpdate;

    QLabel* Lab_Info = nullptr;
    QLabel* Lab_Recommend = nullptr;
    TClickLabel* Lab_IgnoreThis = nullptr;
    TClickLabel* Lab_ViewNotes = nullptr;
    QPushButton* Rect_UpdateButton = nullptr;
    QPlainTextEdit* Memo_Notes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Slide(int step);
    void Ignore();
    void ShowNotes();
    void CorrectPosition();

    QTimer* FSlide = nullptr;
    int FStep = 4;
    QString FVersion;
    int FStars = 1;
};
