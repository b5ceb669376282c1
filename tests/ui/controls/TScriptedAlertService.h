/*
 * Each call from the code under test is appended to the list for its kind before any answer is
 * chosen, so a request is on record even when no answer was scripted. Calls that need an answer
 * then take the front of the matching queue through Next.
 */
#pragma once
// An alert service for tests: records every request and answers from a
// script, showing nothing. Installs itself for its lifetime.
#include "base/utils/UAlertService.h"

#include <QList>

#include <deque>

namespace QxComsTest {

class TScriptedAlertService : public IAlertService {
public:
    TScriptedAlertService() { SetAlertService(this); }
    // Clears the registration instead of putting back an earlier service, so two of these must not
    // overlap in lifetime.
    ~TScriptedAlertService() override { SetAlertService(nullptr); }

    // Answers in order; without one left a box answers Cancel.
    std::deque<int> MessageAnswers;
    std::deque<TAlertInputAnswer> InputAnswers;
    std::deque<TPromptAgainAnswer> PromptAgainAnswers;

    QList<TAlertMessageRequest> Messages;
    QList<TAlertLinkRequest> Links;
    QList<TAlertInputRequest> Inputs;
    QList<TPromptAgainRequest> PromptAgains;
    QList<QString> PopInfos;
    int PopInfosHidden = 0;

    int ShowMessage(const TAlertMessageRequest& request) override
    {
        Messages << request;
        return Next(MessageAnswers, mrCancel);
    }
    void ShowLink(const TAlertLinkRequest& request) override { Links << request; }
    TAlertInputAnswer ShowInput(const TAlertInputRequest& request) override
    {
        Inputs << request;
        // An unscripted input box hands back the text it was given.
        return Next(InputAnswers, TAlertInputAnswer{mrCancel, request.Text});
    }
    TPromptAgainAnswer ShowPromptAgain(const TPromptAgainRequest& request) override
    {
        PromptAgains << request;
        return Next(PromptAgainAnswers, TPromptAgainAnswer{mrCancel, request.PromptAgain});
    }
    void ShowPopInfo(const QString& text) override { PopInfos << text; }
    void HidePopInfo() override { ++PopInfosHidden; }

private:
    // With 6 and 7 queued, three calls return 6, 7 and then the fallback.
    template <class T>
    static T Next(std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace QxComsTest
