#pragma once

#include <QVariant>
#include <QVector>

#include <functional>

namespace pf {

// Whether two rows fall in the same group: their keys compare equal as
// QVariant compares them: numbers by value whatever their type, texts by
// their characters, a null of a type as that type's empty value.
bool sameGroupKey(const QVariant& a, const QVariant& b);

// The number a value counts as in sums: a number, or text that reads as one;
// 0 for a null or any other text.
double amountOf(const QVariant& value);

// Follows rows in order and tells where groups break, for groups nested in
// levels (outermost first); a level breaks when its key changes, and every
// level inside it breaks too.
class GroupBreaks {
public:
    explicit GroupBreaks(int levels = 1) : keys_(levels) { }

    int levels() const { return int(keys_.size()); }
    // Takes the next row; keyAt(level) gives its key on a level and is asked
    // from the outermost level until one breaks. Returns that level (0 on the
    // first row), or levels() when the row stays in all its groups.
    int next(const std::function<QVariant(int level)>& keyAt);
    // The key of the current group on a level.
    const QVariant& key(int level) const { return keys_[level]; }

private:
    QVector<QVariant> keys_;
    bool started_ = false;
};

// A run of consecutive rows with the same key, with its sums.
struct RowGroup {
    int first = 0;   // rows count from 0
    int last = 0;
    QVariant key;
    QVector<double> sums;   // per summed value, in the order asked
};

// The groups of rows taken in order: key(row) is a row's key, value(row, k)
// its k-th of sumCount summed values (see amountOf). No rows give no groups.
QVector<RowGroup> groupRows(int rowCount, const std::function<QVariant(int row)>& key, int sumCount = 0,
                            const std::function<QVariant(int row, int k)>& value = {});

}   // namespace pf
