#pragma once

#include <QString>

// The product kind of an operation (`naimen`): 0 finished goods, 1 blanks,
// as the windows, the lists' queries and the printed layouts name it.
namespace product_kind {

QString text(int naimen);
// The same choice as an expression of the printed layouts.
QString reportExpression();
// The same choice as SQL over the column naimen, for a list's `nmn`.
QString sqlCase();

}   // namespace product_kind
