#pragma once
// Property bindings of a presenter: each copies a value between a presenter
// property and a property of a view control, both named by a path; a two-way
// binding also copies the control's changes back to the presenter.
#include "ui/presenters/MvpBindConverter.h"
#include "ui/presenters/MvpBindObserverLinks.h"
#include "ui/presenters/MvpBindTypes.h"
#include "ui/presenters/MvpPropertyPath.h"

#include <QMetaObject>
#include <QString>

#include <memory>
#include <vector>

class QObject;

namespace Mvp {

class TBindingList;
class TMvpPresenter;

class TPropertyBinding : public IBindControlValue {
public:
    explicit TPropertyBinding(TBindingList* bindingList);
    ~TPropertyBinding() override;
    TPropertyBinding(const TPropertyBinding&) = delete;
    TPropertyBinding& operator=(const TPropertyBinding&) = delete;

    QObject* Source() const { return FSource; }
    void SetSource(QObject* source);
    const QString& SourcePropName() const { return FSourcePropName; }
    void SetSourcePropName(const QString& value) { FSourcePropName = value; }
    const QString& PresenterPropName() const { return FPresenterPropName; }
    void SetPresenterPropName(const QString& value) { FPresenterPropName = value; }
    TBindingMode BindMode() const { return FBindMode; }
    void SetBindMode(TBindingMode value) { FBindMode = value; }
    TConverterValue* Converter() const { return FConverter.get(); }
    void SetConverter(std::unique_ptr<TConverterValue> value) { FConverter = std::move(value); }

    // Starts listening to the control's value changes (two-way only).
    void Build();
    // Stops listening; the binding copies nothing afterwards from the control.
    void Unbuild();
    void ValueChanged() override;

    // Both do nothing once the source is gone.
    void CopyToSource(const TPropertyTarget& presenter);
    void CopyToPresenter(const TPropertyTarget& presenter);

private:
    void SourceFreed();

    QObject* FSource = nullptr;
    QString FSourcePropName;
    QString FPresenterPropName;
    TBindingMode FBindMode = TBindingMode::bmOneWay;
    std::unique_ptr<TConverterValue> FConverter;
    TBindingList* FBindingList;
    std::unique_ptr<TBindControlValueLinkObserver> FLinkObserver;
    QMetaObject::Connection FSourceFreeNotify;
    // Set while the presenter's value is written to the control, so that the
    // control's own change report does not come straight back.
    bool FWritingSource = false;
};

class TBindingList {
public:
    explicit TBindingList(TMvpPresenter* presenter);
    ~TBindingList();
    TBindingList(const TBindingList&) = delete;
    TBindingList& operator=(const TBindingList&) = delete;

    // Copies the presenter's value to the control at once.
    TPropertyBinding* AddBinding(QObject* source, const QString& sourcePropName, const QString& bindPropName,
                                 TBindingMode bindMode, std::unique_ptr<TConverterValue> converter = nullptr);
    void SourcePropertyChanged(TPropertyBinding* property);
    // Raises EAssertionFailed when no binding uses the property.
    void PresenterPropertyChanged(const QString& propName);

    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { FEnable = value; }
    int Count() const { return int(FPropertyList.size()); }
    TPropertyBinding* Item(int index) const { return FPropertyList.at(size_t(index)).get(); }
    TPropertyBinding* WorkingPropertyBinding() const { return FWorkingPropertyBinding; }

    // The presenter is going away: stop listening to every control.
    void Detach();

private:
    TPropertyTarget PresenterTarget() const;

    TMvpPresenter* FPresenter;
    std::vector<std::unique_ptr<TPropertyBinding>> FPropertyList;
    bool FEnable = true;
    TPropertyBinding* FWorkingPropertyBinding = nullptr;
};

} // namespace Mvp
