/*
 * Checks that product_kind gives the same wording for each naimen code in three places. The first
 * is text(), the second is the report expression evaluated with naimen bound, and the third is the
 * SQL CASE run over a one-row subselect.
 */
#include "kit/kit.h"

#include "domain/product_kinds.h"
#include "platform/report/expression.h"

namespace {

const QString kFinished = QStringLiteral("Готовая продукция");
const QString kBlanks = QStringLiteral("Заготовки");

TEST(ProductKind, TheWindowsTheListsAndTheLayoutsNameItAlike)
{
    kit::TestDatabase db;
    for (const auto& [naimen, text] : {std::pair{0, kFinished}, std::pair{1, kBlanks}}) {
        EXPECT_EQ(product_kind::text(naimen), text);
        const QVariant printed =
            pf::report::Expression(product_kind::reportExpression()).evaluate([&](const QString& f) {
                // Field names match case-insensitively, and any other field evaluates to a null
                // QVariant, so the expression can depend only on naimen.
                return f.toLower() == QStringLiteral("naimen") ? QVariant(naimen) : QVariant();
            });
        EXPECT_EQ(printed.toString(), text) << naimen;
        EXPECT_EQ(db.scalar(QStringLiteral("select ") + product_kind::sqlCase() +
                            QStringLiteral(" from (select %1 as naimen) o").arg(naimen))
                      .toString(),
                  text)
            << naimen;
    }
}

}   // namespace
