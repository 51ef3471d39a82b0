#include "month_rebuild.h"

#include "data/data_module.h"
#include "month_lock.h"
#include "platform/sql/sql_text.h"

#include <QDate>
#include <QStringList>

namespace rebuild {

namespace {

using pf::sql::number;

// What tells one family from the other.
struct Family {
    QString rows;   // the family's timesheet rows: "smena>0"
    QString keys;   // key columns, named as in h_tabel
    // The journal's hours per key and date from %1 to before %2, as key
    // columns, hours t and day of the month n. The hours are integer, as the
    // cells are, which keeps the pivot's sums cheap.
    QString journal;
};

const Family& shiftFamily()
{
    static const Family f{
        QStringLiteral("smena>0"),
        QStringLiteral("w_id, smena"),
        QStringLiteral("select w_id, smena, sum(\"time\")::integer as t, data - %1 + 1 as n from accounts_dep.smena "
                       "where data >= %1 and data < %2 and smena > 0 group by w_id, smena, data"),
    };
    return f;
}

const Family& utilityFamily()
{
    static const Family f{
        QStringLiteral("smena=0"),
        QStringLiteral("w_id, i_type, i_night, id_nom"),
        QStringLiteral(
            "select id_p::integer as w_id, id_o::integer as i_type, i_night, id_nom, sum(cnt)::integer as t, "
            "d_date - %1 + 1 as n from accounts_dep.fatigue where d_date >= %1 and d_date < %2 "
            "group by id_p, id_o, i_night, id_nom, d_date"),
    };
    return f;
}

// A date built from numbers; immutable, so the planner folds it and the
// date index of the journal serves the bounds.
QString dateSql(const QDate& d)
{
    return "make_date(" + number(qint64(d.year())) + ", " + number(qint64(d.month())) + ", " + number(qint64(d.day())) +
        ")";
}

void rebuildMonth(TDataModule6& data, const Family& f, int month, int year, const Progress& progress)
{
    const QDate start(year, month, 1);
    const int days = start.daysInMonth();
    const QString monthText = number(qint64(month)), yearText = number(qint64(year));
    QStringList columns, cells;
    for (int n = 1; n <= days; ++n) {
        columns << "d" + number(qint64(n));
        cells << "sum(t) filter (where n=" + number(qint64(n)) + ")";
    }

    // Its one lock first; a deadlock or serialization failure runs it all again.
    data.ADO_DB->transact([&] {
        timesheet::lockMonth(data, month, year, timesheet::MonthLock::Exclusive);

        data.DelSmena->setCommandText("delete from accounts_dep.h_tabel where " + f.rows + " and month=" + monthText +
                                      " and year=" + yearText);
        data.DelSmena->execute();

        // The whole month in one statement: a row per key with journal rows in
        // the month, its days pivoted into d1..dN. It takes tens of
        // milliseconds, so progress is reported once, when the cells are written.
        data.H_Tabel_ins->setCommandText(
            "insert into accounts_dep.h_tabel(" + f.keys + ", month, year, " + columns.join(QStringLiteral(", ")) +
            ") select " + f.keys + ", " + monthText + ", " + yearText + ", " + cells.join(QStringLiteral(", ")) +
            " from (" + f.journal.arg(dateSql(start), dateSql(start.addMonths(1))) + ") j group by " + f.keys);
        data.H_Tabel_ins->execute();
        if (progress)
            progress(days);
    });
}

}   // namespace

void shiftRows(TDataModule6& data, int month, int year, const Progress& progress)
{
    rebuildMonth(data, shiftFamily(), month, year, progress);
}

void utilityRows(TDataModule6& data, int month, int year, const Progress& progress)
{
    rebuildMonth(data, utilityFamily(), month, year, progress);
}

}   // namespace rebuild
