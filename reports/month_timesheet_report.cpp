/*
 * Builds the month timesheet print. The constructor writes the query that sums each day column
 * over all of a worker's shift rows, and lays out a landscape band with a name column, 31 day
 * columns and a total. openMonth binds the month and year, sets the heading and shows the preview.
 */
#include "month_timesheet_report.h"

TForm15* Form15 = nullptr;

using pf::report::Group;
using pf::report::Item;

TForm15::TForm15(QWidget* parent) : ReportForm("Form15", QStringLiteral("Табель"), "H_Tabel", parent)
{
    H_Tabel = query();
    // One line per worker, summed over the shifts; namesakes keep a line each.
    QStringList sums, total;
    // The sdN aliases let the report side add the 31 sums into the total column.
    for (int d = 1; d <= 31; ++d) {
        sums << QStringLiteral("sum(d%1) as sd%1").arg(d);
        total << QStringLiteral("sd%1").arg(d);
    }
    H_Tabel->setSql(QStringLiteral("select person.s_caption fio,\n") + sums.join(QStringLiteral(",\n")) +
                    QStringLiteral("\nfrom accounts_dep.h_tabel, cmn_contractor.person person where\n"
                                   "h_tabel.w_id=person.s_code::t_integer and month=:mnth and\n"
                                   "year=:yea group by person.id, fio order by fio, person.id"));
    layout.landscape = true;
    // Day columns sit side by side after the name column. Day d starts at 52 + (d-1)*6.6, so day
    // 31 starts at 250, and the total starts at 52 + 31*6.6 = 256.6.
    const double fio = 52, day = 6.6, sum = 52 + 31 * day;
    QVector<Item> head{label(QStringLiteral("Данные за:"), 0, 0, 0, true)};
    head[0].name = QStringLiteral("QRLabel33");
    QVector<Item> detail{value(QStringLiteral("fio"), 0, fio, {}, 0, false, Qt::AlignLeft)};
    for (int d = 1; d <= 31; ++d) {
        head.append(label(QString::number(d), fio + (d - 1) * day, day, 1, true, Qt::AlignHCenter));
        detail.append(value(QStringLiteral("sd%1").arg(d), fio + (d - 1) * day, day, {}, 0, false, Qt::AlignHCenter));
    }
    head.append(label(QStringLiteral("Итого"), sum, 20, 1, true, Qt::AlignHCenter));
    detail.append(value(total.join(QLatin1Char('+')), sum, 20, {}, 0, true, Qt::AlignHCenter));
    layout.title = band(head);
    layout.detail = band(detail);
    layout.pageFooter = pageNumberFooter();
}

void TForm15::openMonth(int month, int year, const QString& title)
{
    H_Tabel->close();
    H_Tabel->paramByName(QStringLiteral("mnth")).setValue(month);
    H_Tabel->paramByName(QStringLiteral("yea")).setValue(year);
    // The query is opened before the preview so that the pages are prepared from it, and closed
    // once the modal preview returns. The period passed runs from the first to the last day of the
    // month.
    H_Tabel->open();
    setLabel(QStringLiteral("QRLabel33"), title);
    const QDate first(year, month, 1);
    openPreview(first, first.addMonths(1).addDays(-1));
    H_Tabel->close();
}
