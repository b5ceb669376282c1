#pragma once
// The text page of the auto-fill panel: people's names, dates, placeholder
// text and e-mail addresses. Names, dates and text open a small pop-up below
// their entry for the choice they need (kind of names, date format, length);
// e-mail fires at once. Entries whose data the configuration lacks are left
// out.
#include "ui/editor/FrameAutoFitCategory.h"

#include <QList>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TAutoFitCategoryItem;
class TAutoFitCategorySet;

class TFrame_AutoFitText : public TFrame_AutoFitCategory {
public:
    TFrame_AutoFitText(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories);

    void HideChild() override;
    // Told on every opening or closing of a pop-up.
    std::function<void()> OnChanged;

    // The entry of a text kind, or null when the configuration lacks it.
    TAutoFitCategoryItem* Entry(TAutoFitTextDataType kind) const;
    // The pop-up open now, or null.
    QFrame* OpenPopup() const { return FOpenPopup; }

    QFrame* Callout_People = nullptr;
    QPushButton* Btn_Male = nullptr;
    QPushButton* Btn_Female = nullptr;
    QPushButton* Btn_Both = nullptr;
    QFrame* CallOut_Dates = nullptr;
    QListWidget* Lst_DatesFormat = nullptr;
    QFrame* CallOut_Text = nullptr;
    QSpinBox* Sb_Min = nullptr;
    QSpinBox* Sb_Max = nullptr;
    QLabel* Lab_MinTextLength = nullptr;
    QLabel* Lab_MaxTextLength = nullptr;
    QPushButton* Btn_FitText = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateEntries(const TAutoFitCategorySet& categories);
    void CreatePeoplePopup(const TAutoFitCategorySet& categories);
    void CreateDatesPopup(const TAutoFitCategorySet& categories);
    void CreateTextPopup();
    void EntryClicked(TAutoFitCategoryItem* item);
    void TogglePopup(QFrame* popup, TAutoFitCategoryItem* entry);
    void ClosePopup();
    void PlacePopups();
    void FireNames(int kind);
    void FireDate(const QString& format);
    void FireText();
    void TextBoxChanged();
    void FillDateRows();

    QList<TAutoFitCategoryItem*> FEntries;
    QFrame* FOpenPopup = nullptr;
    QStringList FDateFormats;
    bool FIsLoaded = false;
};
