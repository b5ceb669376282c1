#pragma once
// The small list types inside the option sections. Each is written as a JSON
// array of objects in list order.
#include <QList>
#include <QMetaType>
#include <QString>

struct TMapBean {
    Q_GADGET
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Value MEMBER Value)
public:
    QString Key;
    QString Value;
    bool operator==(const TMapBean&) const = default;
};

// Text values by key; a key may repeat (files of older versions hold such).
class TMapEntity : public QList<TMapBean> {
public:
    // The Value of the first pair with exactly that key; "" when none.
    QString Get(const QString& key) const;
    // Sets the Value of every pair with that key; appends one when none.
    void Push(const QString& key, const QString& value);
};

struct TMapBooleanBean {
    Q_GADGET
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(bool Value MEMBER Value)
public:
    QString Key;
    bool Value = false;
    bool operator==(const TMapBooleanBean&) const = default;
};

// Booleans by key that store only the departures from DefaultValue (which is
// not written to the file).
class TMapBoolean : public QList<TMapBooleanBean> {
public:
    bool DefaultValue = true;

    // The Value of the first pair with that key; DefaultValue when none.
    bool Get(const QString& key) const;
    // A value equal to DefaultValue removes the key's pairs; any other
    // sets every pair with that key, appending one when none.
    void Push(const QString& key, bool value);
};

struct TProjectLastOpenPageBean {
    Q_GADGET
    Q_PROPERTY(QString ProjectID MEMBER ProjectID)
    Q_PROPERTY(QString PageID MEMBER PageID)
public:
    QString ProjectID;
    QString PageID;
    bool operator==(const TProjectLastOpenPageBean&) const = default;
};
