#pragma once
// The events a component offers as the source of an interaction, as the
// interaction panel lists them.
#include <QObject>
#include <QString>

#include <vector>

namespace UVellInteractiveEvents {
Q_NAMESPACE
enum class TEventCategory { ecBasic, ecExtand, ecSpecial };
Q_ENUM_NS(TEventCategory)
} // namespace UVellInteractiveEvents

using UVellInteractiveEvents::TEventCategory;

struct TEventReco {
    QString EventType;
    QString EventCaption;
    TEventCategory EventCategory = TEventCategory::ecBasic;
    QString LastTarget;
    QString LastCommand;
    // Kept even when the target does not offer it.
    bool IsMust = false;
};

// In the order offered.
using TInteractiveEventList = std::vector<TEventReco>;

inline void AddSupportedEvent(TInteractiveEventList& list, const QString& eventType, const QString& caption,
                              TEventCategory category, bool isMust)
{
    list.push_back({eventType, caption, category, {}, {}, isMust});
}
