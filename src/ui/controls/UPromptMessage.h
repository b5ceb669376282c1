#pragma once
// One bubble under a control with a short message, such as why an input was
// refused. A new bubble replaces the old one; Tab or a press anywhere in the
// window takes it away.
#include "ui/controls/UCalloutWidget.h"
#include "platform/rtl/TMessageManager.h"

class TPromptMessage : public TCalloutWidget {
public:
    static constexpr Fmx::TAlphaColor DefaultFill = 0xFFFACF4E;
    static constexpr Fmx::TAlphaColor DefaultStroke = 0xFF725603;

    // Shows the message under owner's bottom-left corner, on owner's window,
    // and gives owner the focus. Returns the bubble.
    static TPromptMessage* ShowPrompt(QWidget* owner, const QString& message,
                                      Fmx::TAlphaColor background = DefaultFill,
                                      Fmx::TAlphaColor borderColor = DefaultStroke);
    static void HidePrompt();

    explicit TPromptMessage(QWidget* form);
    ~TPromptMessage() override;

private:
    void Place(QWidget* owner);

    Rtl::TMessageManager::TSubscriptionId FKeySubscription = 0;
    Rtl::TMessageManager::TSubscriptionId FMouseSubscription = 0;
};
