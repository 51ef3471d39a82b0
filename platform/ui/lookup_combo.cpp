/*
 * A drop-down that lists one field of a data set's rows and stores another field of the same row
 * as each item's data. Any change to the data set's rows refills the list. The key of the last
 * choice is kept in chosen_, so the same row is chosen again after a refill when its key is still
 * present.
 */
#include "lookup_combo.h"

#include "../db/data_set.h"

namespace pf {

LookupComboBox::LookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // activated fires only on a user's choice, not on setCurrentIndex, so chosen_ follows what the
    // user picked.
    connect(this, &QComboBox::activated, this, [this](int index) { chosen_ = itemData(index); });
}

void LookupComboBox::setListSource(DataSet* dataSet, const QString& keyField, const QString& listField)
{
    // Drops the old source's connections so its later row changes no longer refill this box.
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    keyField_ = keyField;
    listField_ = listField;
    if (dataSet_)
        connect(dataSet_, &DataSet::rowsChanged, this, &LookupComboBox::reload);
    reload();
}

void LookupComboBox::reload()
{
    // Blocks the box's own signals while it is cleared and refilled, so listeners see no passing
    // empty choice.
    const QSignalBlocker block(this);
    clear();
    if (!dataSet_ || !dataSet_->active())
        return;
    const int key = dataSet_->fieldIndex(keyField_);
    const int text = dataSet_->fieldIndex(listField_);
    if (key < 0 || text < 0)
        return;
    for (int r = 0; r < dataSet_->recordCount(); ++r)
        addItem(displayText(dataSet_->value(r, text)), dataSet_->value(r, key));
    // Gives -1 (no choice) when chosen_ is unset or its key has gone from the rows.
    setCurrentIndex(indexOfKey(chosen_));
}

int LookupComboBox::indexOfKey(const QVariant& key) const
{
    if (!key.isValid() || key.isNull())
        return -1;
    // Keys are compared by their display text, so a number key 5 matches an item keyed by the text
    // "5".
    const QString wanted = displayText(key);
    for (int i = 0; i < count(); ++i)
        if (displayText(itemData(i)) == wanted)
            return i;
    return -1;
}

QVariant LookupComboBox::keyValue() const
{
    return currentIndex() >= 0 ? currentData() : QVariant();
}

void LookupComboBox::setKeyValue(const QVariant& key)
{
    const int index = indexOfKey(key);
    setCurrentIndex(index);
    // Remembers the key so the next reload chooses the same row again.
    chosen_ = index >= 0 ? itemData(index) : QVariant();
}

}   // namespace pf
