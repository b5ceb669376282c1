/*
 * Turns the change signals of Qt controls into calls on registered observers. A static registry
 * maps each observed control to an entry with its observers and a tap, the QObject that receives
 * the control's signals. The first registration creates the entry and hooks the signals; removing
 * the last observer, or the control's destruction, erases the entry and thereby cuts them. Signals
 * pass through HookControl's lambdas or the tap's slot into the same static methods that a control
 * may call directly, and these walk a copy of the observer list.
 */
#include "ui/presenters/MvpControlValueObservers.h"

#include "base/core/Logger.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

// Receives the control's signals; deleting it cuts every connection it made.
class TControlValueTap : public QObject {
    Q_OBJECT
public:
    explicit TControlValueTap(QObject* control) : FControl(control) {}

public Q_SLOTS:
    // Must stay a slot with this exact signature: ConnectUserProperty finds it by its text at run
    // time.
    void Changed();

private:
    QObject* FControl;
};

namespace {

struct TEntry {
    std::vector<IControlValueObserver*> Values;
    std::vector<IObserverTrack*> Tracks;
    // Serves as the context object of the connections made in HookControl, so erasing the entry
    // ends them.
    std::unique_ptr<TControlValueTap> Tap;
    // Not tied to the tap, so DropIfEmpty has to disconnect it by hand while the control lives on.
    QMetaObject::Connection DestroyedHook;

    bool IsEmpty() const { return Values.empty() && Tracks.empty(); }
};

using TRegistry = std::unordered_map<const QObject*, TEntry>;

TRegistry& Registry()
{
    // Built on first use. Nothing locks it, so all callers must stay on one thread.
    static TRegistry registry;
    return registry;
}

const TEntry* FindEntry(const QObject* control)
{
    auto it = Registry().find(control);
    return it == Registry().end() ? nullptr : &it->second;
}

// A report that comes from a Qt signal must not unwind through Qt.
template <class F>
void ReportSafely(F&& report)
{
    // The try encloses the whole walk: after a throw, the observers still waiting hear nothing of
    // this report.
    try {
        report();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Control value observer: %1").arg(QString::fromUtf8(error.what())));
    }
}

void ConnectUserProperty(QObject* control, TControlValueTap* tap)
{
    const QMetaProperty property = control->metaObject()->userProperty();
    if (!property.isValid() || !property.hasNotifySignal())
        return;
    // A notify signal may carry arguments of any type; a slot without parameters fits them all.
    const int slot = tap->metaObject()->indexOfSlot("Changed()");
    QObject::connect(control, property.notifySignal(), tap, tap->metaObject()->method(slot));
}

// Ties the control's own change signals to the reports.
void HookControl(QObject* control, TControlValueTap* tap)
{
    auto modified = [control] { ReportSafely([control] { TControlValueObservers::ControlModified(control); }); };
    auto updated = [control] { ReportSafely([control] { TControlValueObservers::ControlUpdated(control); }); };
    auto changed = [control] { ReportSafely([control] { TControlValueObservers::ControlChanged(control); }); };
    auto tracking = [control](bool on) { TControlValueObservers::ControlTracking(control, on); };

    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // textEdited comes from the user's editing, not from setText. Typing "ab" gives two
        // modified reports and Enter one updated report, so a binding copies once. Leaving the
        // field unedited gives an update that the link observer ignores.
        QObject::connect(edit, &QLineEdit::textEdited, tap, modified);
        QObject::connect(edit, &QLineEdit::editingFinished, tap, updated);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, tap, changed);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::activated, tap, changed);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        // Unlike clicked and activated, valueChanged also fires when code sets a new value, so
        // observers hear of those changes as well.
        QObject::connect(slider, &QAbstractSlider::valueChanged, tap, changed);
        QObject::connect(slider, &QAbstractSlider::sliderPressed, tap, [tracking] { tracking(true); });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, tap, [tracking] { tracking(false); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        QObject::connect(spin, &QSpinBox::valueChanged, tap, changed);
    } else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(control)) {
        QObject::connect(doubleSpin, &QDoubleSpinBox::valueChanged, tap, changed);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        QObject::connect(text, &QTextEdit::textChanged, tap, changed);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, tap, changed);
    } else {
        ConnectUserProperty(control, tap);
    }
}

TEntry& EntryFor(QObject* control)
{
    auto& registry = Registry();
    auto it = registry.find(control);
    if (it != registry.end())
        return it->second;
    // A reference into an unordered_map stays good when the table grows; it ends only when this
    // control's entry is erased.
    TEntry& entry = registry[control];
    entry.Tap = std::make_unique<TControlValueTap>(control);
    HookControl(control, entry.Tap.get());
    // The control's address serves only as a key here, since its derived parts are already gone
    // when destroyed is emitted.
    entry.DestroyedHook = QObject::connect(control, &QObject::destroyed, [control] { Registry().erase(control); });
    return entry;
}

void DropIfEmpty(const QObject* control)
{
    auto& registry = Registry();
    auto it = registry.find(control);
    if (it == registry.end() || !it->second.IsEmpty())
        return;
    // The control may be registered again later; a hook left behind would then add up with the new
    // one.
    QObject::disconnect(it->second.DestroyedHook);
    registry.erase(it);
}

template <class T>
bool ListHas(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void ListRemove(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Observers may unregister one another while being told: each is checked
// again just before its turn.
template <class F>
void ForEachValueObserver(QObject* control, F&& tell)
{
    const TEntry* entry = FindEntry(control);
    if (!entry)
        return;
    // The copy keeps the walk valid when an observer changes the list. With A, B and C registered,
    // A removing B means that B is skipped and C is still told; an observer added meanwhile waits
    // for the next report.
    const std::vector<IControlValueObserver*> snapshot = entry->Values;
    for (IControlValueObserver* observer : snapshot) {
        if (TControlValueObservers::HasObserver(control, observer))
            tell(observer);
    }
}

} // namespace

void TControlValueTap::Changed()
{
    ReportSafely([this] { TControlValueObservers::ControlChanged(FControl); });
}

void TControlValueObservers::AddObserver(QObject* control, IControlValueObserver* observer)
{
    if (!control || !observer)
        return;
    TEntry& entry = EntryFor(control);
    if (!ListHas(entry.Values, observer))
        entry.Values.push_back(observer);
}

void TControlValueObservers::RemoveObserver(QObject* control, IControlValueObserver* observer)
{
    // Looks up without creating, so removing from an unobserved control hooks no signals.
    auto it = Registry().find(control);
    if (it == Registry().end())
        return;
    ListRemove(it->second.Values, observer);
    DropIfEmpty(control);
}

void TControlValueObservers::AddTrackObserver(QObject* control, IObserverTrack* observer)
{
    if (!control || !observer)
        return;
    TEntry& entry = EntryFor(control);
    if (!ListHas(entry.Tracks, observer))
        entry.Tracks.push_back(observer);
}

void TControlValueObservers::RemoveTrackObserver(QObject* control, IObserverTrack* observer)
{
    auto it = Registry().find(control);
    if (it == Registry().end())
        return;
    ListRemove(it->second.Tracks, observer);
    DropIfEmpty(control);
}

bool TControlValueObservers::HasObserver(const QObject* control, const IControlValueObserver* observer)
{
    const TEntry* entry = FindEntry(control);
    return entry && ListHas(entry->Values, observer);
}

int TControlValueObservers::ObserverCount(const QObject* control)
{
    const TEntry* entry = FindEntry(control);
    return entry ? int(entry->Values.size()) : 0;
}

void TControlValueObservers::ControlModified(QObject* control)
{
    ForEachValueObserver(control, [](IControlValueObserver* observer) { observer->ValueModified(); });
}

void TControlValueObservers::ControlUpdated(QObject* control)
{
    ForEachValueObserver(control, [](IControlValueObserver* observer) { observer->ValueUpdate(); });
}

void TControlValueObservers::ControlChanged(QObject* control)
{
    // The order matters: the link observer passes an update on only when a modified report came
    // before it. If the entry disappears during the first call, the second does nothing.
    ControlModified(control);
    ControlUpdated(control);
}

void TControlValueObservers::ControlTracking(QObject* control, bool tracking)
{
    const TEntry* entry = FindEntry(control);
    if (!entry)
        return;
    const std::vector<IObserverTrack*> snapshot = entry->Tracks;
    for (IObserverTrack* observer : snapshot) {
        // Looked up anew for each observer, as the entry itself may go when one of them
        // unregisters.
        const TEntry* current = FindEntry(control);
        if (current && ListHas(current->Tracks, observer))
            observer->SetTrack(tracking);
    }
}

#include "MvpControlValueObservers.moc"
