#pragma once
// One-way property bindings of the account and mind-map presenters: a
// presenter property copied into a property (path) of a control whenever the
// presenter says it changed.
#include "ui/presenters/MvpPropertyPath.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QObject;

namespace OldMvp {

class TMVPPresenter;

class TConverterValue {
public:
    virtual ~TConverterValue() = default;
    virtual QVariant Convert(const QVariant& value) = 0;
};

class TPropertyBinding {
public:
    TPropertyBinding() = default;
    ~TPropertyBinding();
    TPropertyBinding(const TPropertyBinding&) = delete;
    TPropertyBinding& operator=(const TPropertyBinding&) = delete;

    QObject* Source() const { return FSource; }
    // The binding forgets the source when the source dies.
    void SetSource(QObject* source);
    const QString& PropName() const { return FPropName; }
    void SetPropName(const QString& value) { FPropName = value; }
    const QString& BindPropName() const { return FBindPropName; }
    void SetBindPropName(const QString& value) { FBindPropName = value; }
    TConverterValue* Converter() const { return FConverter.get(); }
    void SetConverter(std::unique_ptr<TConverterValue> value) { FConverter = std::move(value); }

    // Presenter to source; nothing once the source is gone.
    void CopyValue(const TPropertyTarget& presenter);

private:
    QObject* FSource = nullptr;
    QString FPropName;
    QString FBindPropName;
    std::unique_ptr<TConverterValue> FConverter;
    QMetaObject::Connection FSourceFreeNotify;
};

class TBindingList {
public:
    explicit TBindingList(TMVPPresenter* presenter) : FPresenter(presenter) {}

    TPropertyBinding* Add(QObject* source, const QString& propName, const QString& bindPropName,
                          std::unique_ptr<TConverterValue> converter = nullptr);
    // Copies the value of every binding of that presenter property, in the
    // order they were added; nothing when no binding uses it.
    void PropertyChanged(const QString& propName);

    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { FEnable = value; }
    int Count() const { return int(FPropertyList.size()); }
    TPropertyBinding* Item(int index) const { return FPropertyList.at(size_t(index)).get(); }

private:
    TPropertyTarget PresenterTarget() const;

    TMVPPresenter* FPresenter;
    std::vector<std::unique_ptr<TPropertyBinding>> FPropertyList;
    bool FEnable = true;
};

} // namespace OldMvp
