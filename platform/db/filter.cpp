/*
 * Compiles a filter expression into a tree once, then evaluates that tree against each row.
 * tokenize feeds Parser, which binds not tightest and or loosest. Parser resolves every field name
 * to a column through the lookup while parsing, so an unknown name throws before any row is read.
 * evaluate then walks the tree for each row, asking valueAt only for the columns its comparisons
 * name; likeFrom does the pattern matching.
 */
#include "filter.h"

#include "db_error.h"
#include "field.h"

#include <QDate>
#include <QDateTime>
#include <vector>

namespace pf {

// And and Or use both children and Not uses only left; Compare uses column, op and literal. An
// invalid literal stands for null, and after parsing op is one of =, <>, <, >, <=, >= or like.
struct Filter::Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::unique_ptr<Node> left, right;
    int column = -1;
    QString op;
    QVariant literal;
    QString pattern;   // a like's literal, case-folded once for every row it is matched against
};

namespace {

struct Token {
    enum Kind { Ident, Number, String, Op, LParen, RParen, End } kind;
    QString text;
};

// Splits an expression into tokens and ends them with an End token, so the parser can peek past
// the last real one; a character that starts no token throws.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Token::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Token::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                throw DbError(QStringLiteral("Ошибка в выражении фильтра: незакрытая строка"));
            out.push_back({Token::String, text});
        } else if (c.isDigit() ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            int j = i;
            if (c == QLatin1Char('[')) {
                j = s.indexOf(QLatin1Char(']'), i);
                if (j < 0)
                    throw DbError(QStringLiteral("Ошибка в выражении фильтра"));
                out.push_back({Token::Ident, s.mid(i + 1, j - i - 1)});
                i = j + 1;
                continue;
            }
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Token::Ident, s.mid(i, j - i)});
            i = j;
        } else {
            // Two-character operators are tried first so that <= is not read as < followed by =.
            static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("="),  QStringLiteral("<"),
                                            QStringLiteral(">")};
            bool found = false;
            for (const QString& op : ops) {
                if (s.mid(i, op.size()) == op) {
                    out.push_back({Token::Op, op});
                    i += op.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                throw DbError(QStringLiteral("Ошибка в выражении фильтра: '%1'").arg(c));
        }
    }
    out.push_back({Token::End, QString()});
    return out;
}

class Parser {
public:
    Parser(std::vector<Token> tokens, const Filter::FieldLookup& lookup) : tokens_(std::move(tokens)), lookup_(lookup)
    {
    }

    std::unique_ptr<Filter::Node> parseAll()
    {
        auto node = parseOr();
        if (peek().kind != Token::End)
            fail();
        return node;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Taking End moves pos_ past it, but each caller that can take End then fails before peeking
    // again.
    Token take() { return tokens_[pos_++]; }
    bool keyword(const char* word) const
    {
        return peek().kind == Token::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail() const { throw DbError(QStringLiteral("Ошибка в выражении фильтра")); }

    std::unique_ptr<Filter::Node> parseOr()
    {
        auto left = parseAnd();
        while (keyword("or")) {
            take();
            auto node = std::make_unique<Filter::Node>();
            node->kind = Filter::Node::Or;
            node->left = std::move(left);
            node->right = parseAnd();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Filter::Node> parseAnd()
    {
        auto left = parseUnary();
        while (keyword("and")) {
            take();
            auto node = std::make_unique<Filter::Node>();
            node->kind = Filter::Node::And;
            node->left = std::move(left);
            node->right = parseUnary();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Filter::Node> parseUnary()
    {
        // Not covers only the next term, so not a=1 and b=2 negates just a=1; parentheses start
        // over at or.
        if (keyword("not")) {
            take();
            auto node = std::make_unique<Filter::Node>();
            node->kind = Filter::Node::Not;
            node->left = parseUnary();
            return node;
        }
        if (peek().kind == Token::LParen) {
            take();
            auto node = parseOr();
            if (take().kind != Token::RParen)
                fail();
            return node;
        }
        return parseCompare();
    }

    std::unique_ptr<Filter::Node> parseCompare()
    {
        const Token field = take();
        if (field.kind != Token::Ident)
            fail();
        auto node = std::make_unique<Filter::Node>();
        node->column = lookup_(field.text);
        if (node->column < 0)
            throw DbError(QStringLiteral("Поле '%1' не найдено").arg(field.text));
        if (keyword("like")) {
            take();
            node->op = QStringLiteral("like");
        } else if (peek().kind == Token::Op) {
            node->op = take().text;
            if (node->op == QLatin1String("!="))
                node->op = QStringLiteral("<>");
        } else {
            fail();
        }
        // The literal is a quoted text, a number held as a double, or the word null held as an
        // invalid QVariant.
        const Token value = take();
        if (value.kind == Token::String)
            node->literal = value.text;
        else if (value.kind == Token::Number)
            node->literal = value.text.toDouble();
        else if (value.kind == Token::Ident && value.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            node->literal = QVariant();
        else
            fail();
        // Folded once here; a like against null keeps no pattern, because evaluate rejects it
        // before matching.
        if (node->op == QLatin1String("like") && node->literal.isValid())
            node->pattern = node->literal.toString().toCaseFolded();
        return node;
    }

    std::vector<Token> tokens_;
    const Filter::FieldLookup& lookup_;
    size_t pos_ = 0;
};

// Gives the sign of field minus literal. A number literal compares numerically and reads a text
// field after trimming, so ' 12 ' against 9 gives 1; text that reads as no number compares as
// text, case-sensitively. A date or timestamp field against a dd.MM.yyyy literal compares dates
// only. Anything else compares as text, ignoring case.
int compareValues(const QVariant& field, const QVariant& literal)
{
    if (isNumber(literal)) {
        bool ok = true;
        const double a = isNumber(field) ? field.toDouble() : field.toString().trimmed().toDouble(&ok);
        if (!ok)
            return field.toString().compare(literal.toString());
        const double b = literal.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    QString text;
    if (field.typeId() == QMetaType::QDate || field.typeId() == QMetaType::QDateTime) {
        const QDate d = QDate::fromString(literal.toString(), QStringLiteral("dd.MM.yyyy"));
        if (d.isValid()) {
            const QDate f = field.typeId() == QMetaType::QDate ? field.toDate() : field.toDateTime().date();
            return f < d ? -1 : (f > d ? 1 : 0);
        }
    }
    text = field.toString();
    return text.compare(literal.toString(), Qt::CaseInsensitive);
}

bool likeFrom(const QString& t, int ti, const QString& p, int pi);

// And and or stop early, so the right side's column is not read once the left side decides.
bool evaluate(const Filter::Node& node, const Filter::ValueAt& valueAt)
{
    switch (node.kind) {
    case Filter::Node::And: return evaluate(*node.left, valueAt) && evaluate(*node.right, valueAt);
    case Filter::Node::Or: return evaluate(*node.left, valueAt) || evaluate(*node.right, valueAt);
    case Filter::Node::Not: return !evaluate(*node.left, valueAt);
    case Filter::Node::Compare: break;
    }
    const QVariant value = valueAt(node.column);
    const bool valueNull = !value.isValid() || value.isNull();
    const bool literalNull = !node.literal.isValid();
    // = null holds for a null value and <> null for a non-null one; any other operator against
    // null is false.
    if (literalNull) {
        if (node.op == QLatin1String("="))
            return valueNull;
        if (node.op == QLatin1String("<>"))
            return !valueNull;
        return false;
    }
    // A null value fails every comparison with a non-null literal, <> included.
    if (valueNull)
        return false;
    if (node.op == QLatin1String("like"))
        return likeFrom(value.toString().toCaseFolded(), 0, node.pattern, 0);
    const int c = compareValues(value, node.literal);
    if (node.op == QLatin1String("="))
        return c == 0;
    if (node.op == QLatin1String("<>"))
        return c != 0;
    if (node.op == QLatin1String("<"))
        return c < 0;
    if (node.op == QLatin1String(">"))
        return c > 0;
    if (node.op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

// Both strings arrive case-folded. % and * match any run of characters, including none, and _
// matches one. A backslash makes the next character literal, and a lone backslash at the end
// matches itself. For ab%c against abxxc, ab matches, then the % tries c from each later position
// until the last c.
bool likeFrom(const QString& t, int ti, const QString& p, int pi)
{
    while (pi < p.size()) {
        const QChar pc = p[pi];
        if (pc == QLatin1Char('%') || pc == QLatin1Char('*')) {
            while (pi < p.size() && (p[pi] == QLatin1Char('%') || p[pi] == QLatin1Char('*')))
                ++pi;
            if (pi == p.size())
                return true;
            // k runs up to t.size() so the wildcard may take all the remaining text.
            for (int k = ti; k <= t.size(); ++k)
                if (likeFrom(t, k, p, pi))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (pc == QLatin1Char('\\') && pi + 1 < p.size()) {
            // An escaped character matches itself, wildcards included.
            if (p[pi + 1] != t[ti])
                return false;
            ++ti;
            pi += 2;
            continue;
        }
        if (pc != QLatin1Char('_') && pc != t[ti])
            return false;
        ++ti;
        ++pi;
    }
    return ti == t.size();
}

}   // namespace

bool likeMatch(const QString& text, const QString& pattern)
{
    return likeFrom(text.toCaseFolded(), 0, pattern.toCaseFolded(), 0);
}

// Defaulted here because destroying or moving root_ needs Node complete, and Node is defined only
// in this file.
Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

// A blank expression gives an empty filter without calling the lookup.
Filter Filter::parse(const QString& expression, const FieldLookup& lookup)
{
    Filter f;
    if (expression.trimmed().isEmpty())
        return f;
    Parser parser(tokenize(expression), lookup);
    f.root_ = parser.parseAll();
    return f;
}

bool Filter::matches(const ValueAt& valueAt) const
{
    // An empty filter passes every row.
    return !root_ || evaluate(*root_, valueAt);
}

}   // namespace pf
