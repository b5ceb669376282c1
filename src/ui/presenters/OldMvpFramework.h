#pragma once
// The presenters of the account views and the mind map: one view per
// presenter, made by the presenter itself; the view is either a dialog, shown
// modally, or a plain control, shown and hidden. Presenter properties are
// published (Q_GADGET, PLV_PUBLISHED, Q_PROPERTY) and copied one way into
// bound controls whenever the presenter calls PropertyChanged.
#include "ui/presenters/MvpBindTypes.h"
#include "ui/presenters/MvpOwnerLink.h"
#include "ui/presenters/MvpPurgatory.h"
#include "ui/presenters/OldMvpBinding.h"
#include "base/core/Types.h"
#include "platform/rtl/TPublished.h"

#include <QMetaObject>

#include <functional>
#include <memory>

class QDialog;
class QObject;
class QWidget;

namespace OldMvp {

// Both frameworks ask their presenters about the same key events.
using Mvp::TMVPKeyType;

class IMVPPresenter {
public:
    virtual ~IMVPPresenter() = default;
    virtual void CreateView(QWidget* parent) = 0;
};

class IMVPView {
public:
    virtual ~IMVPView() = default;
    virtual void SetPresenter(IMVPPresenter* presenter) = 0;
};

class TMVPPresenter : public TPurgatoryReleasable, public IMVPPresenter {
    Q_GADGET
    PLV_PUBLISHED

public:
    TMVPPresenter();
    explicit TMVPPresenter(QObject* owner);
    explicit TMVPPresenter(Rtl::TFreeNotifier* owner);
    ~TMVPPresenter() override;

    // Makes the view (a widget implementing IMVPView) and takes ownership of
    // it; a view made earlier is freed.
    void CreateView(QWidget* parent) override;
    IMVPView* View() const { return FView; }
    QWidget* ViewControl() const { return FViewControl; }

    void Show() { ShowView(); }
    void Hide();
    void CloseView();
    virtual void GoBack();
    virtual bool CanExecuteKeyEvent(TMVPKeyType keyType);

    void Release();

    TPropertyBinding* Binding(QObject* source, const QString& propName, const QString& bindPropName,
                              std::unique_ptr<TConverterValue> converter = nullptr);
    TBindingList& BindingList() { return *FBindingList; }

protected:
    virtual IMVPView* NewView(QWidget* parent) = 0;
    // A dialog view runs modally; a control view is made visible.
    virtual void ShowView();
    virtual void ViewCreated() {}
    void PropertyChanged(const QString& propName);

private:
    QDialog* FormView() const;
    void FreeView();

    IMVPView* FView = nullptr;
    QWidget* FViewControl = nullptr;
    QMetaObject::Connection FViewFreeNotify;
    std::unique_ptr<TBindingList> FBindingList;
    TOwnerLink FOwnerLink;
};

// How dialog views run modally; tests install one that does not block.
using TModalRunner = std::function<int(QDialog&)>;
// Returns the runner it replaces; an empty runner restores QDialog::exec.
TModalRunner SetModalRunner(TModalRunner runner);

// The holder behind Release; null once the program has started ending.
TPurgatory* Purgatory();

} // namespace OldMvp
