#pragma once

#include <QComboBox>
#include <QPointer>

namespace pf {

class DataSet;

// A drop-down picker over a data set's rows: it shows one field and keys
// the choice by another. The choice survives a reload of the data set while
// the key is still there.
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);

    void setListSource(DataSet* dataSet, const QString& keyField, const QString& listField);
    DataSet* listSource() const { return dataSet_; }

    QVariant keyValue() const;   // invalid when nothing is chosen
    // Chooses the row with that key; an absent key clears the choice.
    void setKeyValue(const QVariant& key);
    bool hasChoice() const { return currentIndex() >= 0; }

private:
    void reload();
    int indexOfKey(const QVariant& key) const;
    QPointer<DataSet> dataSet_;
    QString keyField_, listField_;
    QVariant chosen_;
};

}   // namespace pf
