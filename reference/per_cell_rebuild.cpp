/*
 * Rebuilds one month of the h_tabel timesheet one cell at a time. Each public function first
 * deletes its family of the month's rows, then eachDay runs a grouped day query for every calendar
 * day and hands each result row to a lambda. The lambda asks Control for a count of the matching
 * timesheet row, then either updates that row's day column dN or inserts a new row carrying it,
 * through H_Tabel_ins. Shift rows (smena>0) come from the journal, and utility rows (smena=0) come
 * from fatigue.
 */
#include "per_cell_rebuild.h"

#include "data/data_module.h"
#include "platform/sql/sql_text.h"

#include <QDate>

namespace per_cell {

namespace {

using pf::sql::number;

QString text(pf::Query& q, const char* field)
{
    // Reads the field as a 64-bit integer and returns its decimal text, ready to splice into a
    // statement.
    return number(q.fieldByName(QLatin1String(field)).asLargeInt());
}

qint64 count(TDataModule6& data, const QString& sql)
{
    // The query is closed before new text is set so that it can be reused. The count is read from
    // the single cnt row, and the query is closed again so the next call starts from a closed
    // query.
    data.Control->close();
    data.Control->sql().clear();
    data.Control->sql().append(sql);
    data.Control->open();
    const qint64 cnt = data.Control->fieldByName(QStringLiteral("cnt")).asLargeInt();
    data.Control->close();
    return cnt;
}

void write(TDataModule6& data, const QString& sql)
{
    data.H_Tabel_ins->setCommandText(sql);
    data.H_Tabel_ins->execute();
}

void removeRows(TDataModule6& data, const QString& family, const QString& M, const QString& Y)
{
    // The family condition and the month and year numbers are spliced in, so only that family's
    // rows of the month are removed.
    data.DelSmena->setCommandText("delete from accounts_dep.h_tabel where " + family + " and month=" + M +
                                  " and year=" + Y);
    data.DelSmena->execute();
}

// Opens the day query on each day of the month in turn, calls `row` for each
// of its rows and reports the day.
void eachDay(TDataModule6& data, int month, int year, const QString& sql, const Progress& progress,
             const std::function<void(pf::Query&, const QString& day)>& row)
{
    pf::Query day;
    day.setConnection(data.ADO_DB);
    day.setSql(sql);
    // daysInMonth stops the loop at the last real day, 28 for a non-leap February, so later day
    // columns are never written.
    const int days = QDate(year, month, 1).daysInMonth();
    for (int d = 1; d <= days; ++d) {
        // The query is closed before :data is rebound, so each open runs for the new day. The day
        // handed to the row callback is its decimal text, which names the column d1..d31.
        day.close();
        day.paramByName(QStringLiteral("data")).setDate(QDate(year, month, d));
        day.open();
        for (day.first(); !day.eof(); day.next())
            row(day, number(qint64(d)));
        // The progress callback is optional and receives the day number after all of that day's
        // rows are written.
        if (progress)
            progress(d);
    }
    day.close();
}

}   // namespace

void shiftRows(TDataModule6& data, int month, int year, const Progress& progress)
{
    const QString M = number(qint64(month)), Y = number(qint64(year));
    // Deleting first means the month's shift rows are rebuilt from the journal alone, and in a
    // freshly inserted row every other day cell is left unset.
    removeRows(data, QStringLiteral("smena>0"), M, Y);
    eachDay(data, month, year,
            QStringLiteral(" select smena, w_id, sum(time) as tim from accounts_dep.smena where data=:data group by "
                           "smena,w_id;"),
            progress, [&](pf::Query& q, const QString& D) {
                const QString S = text(q, "smena"), W = text(q, "w_id"), T = text(q, "tim");
                // A row is keyed by worker, shift, month and year. The first day a worker and
                // shift appear inserts the row, and later days update the same row's column.
                if (count(data,
                          "select count(w_id) as cnt from accounts_dep.h_tabel h_tabel where w_id=" + W +
                              " and smena=" + S + " and month=" + M + " and year=" + Y) != 0)
                    write(data,
                          "update accounts_dep.h_tabel set d" + D + "=" + pf::sql::quote(T) + " where w_id=" + W +
                              " and smena=" + S + " and month=" + M + " and year=" + Y);
                else
                    write(data,
                          "insert into accounts_dep.h_tabel(smena, w_id, month, year, d" + D + ") values(" + S + ", " +
                              W + ", " + M + ", " + Y + ", " + T + ")");
            });
}

void utilityRows(TDataModule6& data, int month, int year, const Progress& progress)
{
    const QString M = number(qint64(month)), Y = number(qint64(year));
    // Utility rows are keyed by worker, type, night flag and item, so one worker may get several
    // rows in the month.
    removeRows(data, QStringLiteral("smena=0"), M, Y);
    eachDay(data, month, year,
            QStringLiteral(" select f.id_p, f.id_o, f.i_night, sum(f.cnt) as tim, f.id_nom from accounts_dep.fatigue f "
                           "where f.d_date =:data group by f.id_p, f.id_o, f.i_night, f.id_nom order by id_p;"),
            progress, [&](pf::Query& q, const QString& D) {
                const QString P = text(q, "id_p"), O = text(q, "id_o"), N = text(q, "i_night"), T = text(q, "tim"),
                              G = text(q, "id_nom");
                const QString where = " where w_id=" + P + " and i_type=" + O + " and i_night=" + N +
                    " and month=" + M + " and year=" + Y + " and id_nom=" + G;
                if (count(data, "select count(w_id) as cnt from accounts_dep.h_tabel h_tabel" + where) != 0)
                    write(data, "update accounts_dep.h_tabel set d" + D + "=" + T + where);
                else
                    write(data,
                          "insert into accounts_dep.h_tabel(i_type, w_id, i_night, month, year, d" + D +
                              ", id_nom) values(" + O + ", " + P + ", " + N + ", " + M + ", " + Y + ", " + T + "," + G +
                              ")");
            });
}

}   // namespace per_cell
