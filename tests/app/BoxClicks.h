#pragma once
// Answers the program's real message boxes (with or without "don't ask
// again") with clicks, in the order they show, and notes what each said. A
// box beyond the answers given is noted as unexpected and cancelled, so that
// the code that showed it goes on and the test sees it. Other dialogs are
// left to the test, unless one is still open after a long while: it is
// noted and cancelled too, so that a test that did not expect it fails
// instead of waiting for ever.
#include "ui/controls/FormConfirmDlg.h"
#include "ui/controls/FormPromptAgain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <vector>

enum class TBoxAnswer { Yes, No, Cancel };

class TBoxClicks {
public:
    TBoxClicks()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(5);
    }
    void Answer(const std::vector<TBoxAnswer>& answers) { FAnswers.assign(answers.begin(), answers.end()); }
    void Clear()
    {
        FAnswers.clear();
        Texts.clear();
        Unexpected.clear();
    }

    QStringList Texts;      // what each answered box said
    QStringList Unexpected; // boxes nobody expected

private:
    static QString TextOf(const QDialog& dialog)
    {
        if (const auto* box = dynamic_cast<const TFrm_ConfirmDlg*>(&dialog))
            return box->Label1->text();
        if (const auto* box = dynamic_cast<const TFrm_PromptAgain*>(&dialog))
            return box->Text1->text();
        return dialog.windowTitle();
    }

    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            FSeen = nullptr;
            return;
        }
        auto* box = dynamic_cast<TFrmDialogBase*>(dialog);
        if (!dynamic_cast<TFrm_ConfirmDlg*>(dialog) && !dynamic_cast<TFrm_PromptAgain*>(dialog)) {
            if (FOther != dialog) {
                FOther = dialog;
                FOtherSince.start();
            } else if (FOtherSince.elapsed() > 20000) {
                Unexpected << dialog->metaObject()->className();
                dialog->reject();
            }
            return;
        }
        if (FSeen != dialog) {
            FSeen = dialog;
            FGrace.start();
        }
        // A click before the window system activated the box may go nowhere.
        if (QApplication::activeWindow() != dialog && FGrace.elapsed() < 1000)
            return;
        FSeen = nullptr;
        if (FAnswers.empty()) {
            Unexpected << TextOf(*dialog);
            dialog->reject();
            return;
        }
        const TBoxAnswer answer = FAnswers.front();
        FAnswers.pop_front();
        Texts << TextOf(*dialog);
        // A box of one button answers yes with OK; its Yes is made but hidden.
        QPushButton* yes = box->ButtonYes() && box->ButtonYes()->isVisible() ? box->ButtonYes() : box->ButtonOK();
        QPushButton* button = answer == TBoxAnswer::Yes  ? yes
                              : answer == TBoxAnswer::No ? box->ButtonNo()
                                                         : box->ButtonCancel();
        if (!button || !button->isVisible()) {
            ADD_FAILURE() << "the box has no such button: " << TextOf(*dialog).toStdString();
            dialog->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTimer FTimer;
    std::deque<TBoxAnswer> FAnswers;
    QPointer<QDialog> FSeen;
    QElapsedTimer FGrace;
    QPointer<QDialog> FOther;
    QElapsedTimer FOtherSince;
};
