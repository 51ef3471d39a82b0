/*
 * Parses a report expression into a Node tree once, in the constructor, and evaluates it against
 * field values supplied by a FieldValue callback. The grammar runs from one optional comparison,
 * through + and -, then * and /, then unary minus, down to literals, fields and the calls IF, STR
 * and SUM. Each SUM node keeps a running total. reset zeroes the totals, accumulate adds one
 * record, and evaluate reads the totals. A report therefore resets at the start of a group,
 * accumulates for each record, and evaluates to print. Bad text throws std::runtime_error, which
 * quotes the whole expression.
 */
#include "expression.h"

#include "../db/field.h"
#include "../db/group_breaks.h"

#include <cmath>
#include <stdexcept>

namespace pf::report {

// literal holds a Number or Text value, and name holds a Field's name or a Binary node's operator.
// args holds the children: two for Binary, three for If, and one for Negate, Str and Sum.
struct Expression::Node {
    enum Kind { Number, Text, Field, Binary, Negate, If, Str, Sum } kind = Number;
    QVariant literal;
    QString name;   // field name, or operator
    std::vector<std::unique_ptr<Node>> args;
    // Read only on Sum nodes; resetIn zeroes it on every node.
    double sum = 0;   // a SUM's running total
};

namespace {

using Node = Expression::Node;

QString textOf(const QVariant& v)
{
    return displayText(v);
}

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) { }

    // All the text must be consumed, so "a b" fails at "b".
    std::unique_ptr<Node> parseAll()
    {
        auto node = comparison();
        skip();
        if (pos_ != s_.size())
            fail();
        return node;
    }

private:
    [[noreturn]] void fail() const
    {
        throw std::runtime_error(QStringLiteral("Ошибка в выражении отчета: %1").arg(s_).toStdString());
    }
    void skip()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Skips spaces, then matches the operator exactly.
    bool take(const QString& op)
    {
        skip();
        if (s_.mid(pos_, op.size()) == op) {
            pos_ += op.size();
            return true;
        }
        return false;
    }
    std::unique_ptr<Node> binary(const QString& op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->name = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    // At most one comparison is read, so "a<b<c" fails on the remaining "<c". Two-character
    // operators are tried first, so "<=" is not read as "<" followed by "=".
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (take(QString::fromLatin1(op)))
                return binary(QString::fromLatin1(op), std::move(left), additive());
        }
        return left;
    }
    // Left-associative: "8-2-1" is (8-2)-1, which gives 5.
    std::unique_ptr<Node> additive()
    {
        auto left = term();
        for (;;) {
            if (take(QStringLiteral("+")))
                left = binary(QStringLiteral("+"), std::move(left), term());
            else if (take(QStringLiteral("-")))
                left = binary(QStringLiteral("-"), std::move(left), term());
            else
                return left;
        }
    }
    std::unique_ptr<Node> term()
    {
        auto left = unary();
        for (;;) {
            if (take(QStringLiteral("*")))
                left = binary(QStringLiteral("*"), std::move(left), unary());
            else if (take(QStringLiteral("/")))
                left = binary(QStringLiteral("/"), std::move(left), unary());
            else
                return left;
        }
    }
    // Minus nests, so "1--2" is 1 - (-2), which gives 3.
    std::unique_ptr<Node> unary()
    {
        if (take(QStringLiteral("-"))) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Negate;
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }
    std::unique_ptr<Node> primary()
    {
        skip();
        if (pos_ >= s_.size())
            fail();
        const QChar c = s_[pos_];
        auto n = std::make_unique<Node>();
        if (c == QLatin1Char('(')) {
            ++pos_;
            auto inner = comparison();
            if (!take(QStringLiteral(")")))
                fail();
            return inner;
        }
        // A doubled quote stands for one quote: 'it''s' reads as it's. A string left unclosed
        // fails.
        if (c == QLatin1Char('\'')) {
            QString text;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    fail();
                if (s_[pos_] == QLatin1Char('\'')) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            n->kind = Node::Text;
            n->literal = text;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.')))
                ++pos_;
            n->kind = Node::Number;
            n->literal = s_.mid(start, pos_ - start).toDouble();
            return n;
        }
        // Names may contain dots, for example "orders.total". Only IF, STR and SUM, in any case,
        // may be followed by "("; any other call fails.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = pos_;
            while (pos_ < s_.size() &&
                   (s_[pos_].isLetterOrNumber() || s_[pos_] == QLatin1Char('_') || s_[pos_] == QLatin1Char('.')))
                ++pos_;
            const QString name = s_.mid(start, pos_ - start);
            const QString upper = name.toUpper();
            skip();
            const bool call = pos_ < s_.size() && s_[pos_] == QLatin1Char('(');
            if (call &&
                (upper == QLatin1String("IF") || upper == QLatin1String("STR") || upper == QLatin1String("SUM"))) {
                ++pos_;
                n->kind = upper == QLatin1String("IF") ? Node::If
                    : upper == QLatin1String("STR")    ? Node::Str
                                                       : Node::Sum;
                n->args.push_back(comparison());
                while (take(QStringLiteral(",")))
                    n->args.push_back(comparison());
                if (!take(QStringLiteral(")")))
                    fail();
                // IF takes exactly three arguments; STR and SUM take one each.
                const size_t wanted = n->kind == Node::If ? 3 : 1;
                if (n->args.size() != wanted)
                    fail();
                return n;
            }
            if (call)
                fail();
            n->kind = Node::Field;
            n->name = name;
            return n;
        }
        fail();
    }

    QString s_;
    int pos_ = 0;
};

// A SUM gives its running total, and IF evaluates only the branch it picks, chosen by
// QVariant::toBool. An operand counts as numeric when it is a number, a null or invalid. + adds
// two such operands and otherwise joins their display texts, so 'No ' + 5 gives "No 5". -, * and /
// always work through amountOf.
QVariant eval(const Node& n, const FieldValue& fields)
{
    switch (n.kind) {
    case Node::Number:
    case Node::Text: return n.literal;
    case Node::Field: return fields(n.name);
    case Node::Negate: return -amountOf(eval(*n.args[0], fields));
    case Node::Str: return printed(eval(*n.args[0], fields), QString());
    case Node::Sum: return n.sum;
    case Node::If: return eval(*n.args[0], fields).toBool() ? eval(*n.args[1], fields) : eval(*n.args[2], fields);
    case Node::Binary: break;
    }
    const QVariant a = eval(*n.args[0], fields);
    const QVariant b = eval(*n.args[1], fields);
    const QString& op = n.name;
    const bool numbers = (isNumber(a) || a.isNull() || !a.isValid()) && (isNumber(b) || b.isNull() || !b.isValid());
    if (op == QLatin1String("+")) {
        if (numbers)
            return amountOf(a) + amountOf(b);
        return textOf(a) + textOf(b);   // + joins texts
    }
    if (op == QLatin1String("-"))
        return amountOf(a) - amountOf(b);
    if (op == QLatin1String("*"))
        return amountOf(a) * amountOf(b);
    if (op == QLatin1String("/")) {
        const double d = amountOf(b);
        // A zero divisor gives 0, so 10/0 evaluates to 0.
        return d == 0 ? 0.0 : amountOf(a) / d;
    }
    int c = 0;
    // Mixed or text operands compare by display text with QString::compare, which is
    // case-sensitive.
    if (numbers) {
        const double x = amountOf(a), y = amountOf(b);
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        c = textOf(a).compare(textOf(b));
    }
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    // The only operator left here is ">=".
    return c >= 0;
}

void accumulateIn(Node& n, const FieldValue& fields)
{
    // The SUM's argument is evaluated for the current record and added to the total. The walk does
    // not go inside a SUM, so a nested SUM is read, not accumulated.
    if (n.kind == Node::Sum) {
        n.sum += amountOf(eval(*n.args[0], fields));
        return;
    }
    for (auto& a : n.args)
        accumulateIn(*a, fields);
}

void resetIn(Node& n)
{
    n.sum = 0;
    for (auto& a : n.args)
        resetIn(*a);
}

// True when a SUM appears anywhere in the tree.
bool aggregateIn(const Node& n)
{
    if (n.kind == Node::Sum)
        return true;
    for (const auto& a : n.args)
        if (aggregateIn(*a))
            return true;
    return false;
}

}   // namespace

// Parsing in the constructor means bad text fails when the Expression is built, not when it is
// evaluated.
Expression::Expression(const QString& text) : text_(text), root_(Parser(text).parseAll()) { }
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

QVariant Expression::evaluate(const FieldValue& fields) const
{
    return eval(*root_, fields);
}

void Expression::accumulate(const FieldValue& fields)
{
    accumulateIn(*root_, fields);
}

void Expression::reset()
{
    resetIn(*root_);
}

bool Expression::hasAggregate() const
{
    return aggregateIn(*root_);
}

// A mask applies only to numbers, and STR passes an empty mask. Bools print as "1" or "0";
// everything else prints as its display text.
QString printed(const QVariant& value, const QString& mask)
{
    if (!mask.isEmpty() && isNumber(value))
        return maskedText(value, mask);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return displayText(value);
}

}   // namespace pf::report
