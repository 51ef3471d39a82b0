#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace pf::report {

// Values of the current record, by field name ("fio" or "t_Report.fio").
using FieldValue = std::function<QVariant(const QString& field)>;

// An expression of a report band: numbers, 'texts', fields, + - * /,
// comparisons, IF(condition, then, else), STR(number) and SUM(expression).
// + joins texts and adds numbers. A SUM adds its expression up over the
// records accumulated since its last reset; a division by zero gives 0.
class Expression {
public:
    // Throws std::runtime_error for a malformed text.
    explicit Expression(const QString& text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    QVariant evaluate(const FieldValue& fields) const;
    // Adds the current record to every SUM of the expression.
    void accumulate(const FieldValue& fields);
    void reset();
    bool hasAggregate() const;
    const QString& text() const { return text_; }

    struct Node;

private:
    QString text_;
    std::unique_ptr<Node> root_;
};

// A value as a band prints it: numbers through a mask ("#0.00"), others as text.
QString printed(const QVariant& value, const QString& mask);

}   // namespace pf::report
