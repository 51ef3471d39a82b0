/*
 * Names a product kind from its naimen flag three ways: as text, as an IF expression for the
 * printed layouts and as an SQL CASE. All three come from one pair of texts, so they always agree.
 */
#include "product_kinds.h"

#include "platform/sql/sql_text.h"

namespace product_kind {

namespace {

const QString kFinished = QStringLiteral("Готовая продукция");
const QString kBlanks = QStringLiteral("Заготовки");

}   // namespace

QString text(int naimen)
{
    // Any value other than 0, not only 1, reads as blanks.
    return naimen == 0 ? kFinished : kBlanks;
}

QString reportExpression()
{
    return QStringLiteral("IF(naimen=0,'") + kFinished + QStringLiteral("','") + kBlanks + QStringLiteral("')");
}

QString sqlCase()
{
    return QStringLiteral("(SELECT (CASE naimen WHEN 0 THEN ") + pf::sql::quote(kFinished) + QStringLiteral(" ELSE ") +
        pf::sql::quote(kBlanks) + QStringLiteral(" END))");
}

}   // namespace product_kind
