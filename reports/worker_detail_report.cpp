/*
 * Builds the detailed report by worker. One query returns a worker's products, operations and
 * colours in the period, and each row also carries ten utility-work journal sums from subselects
 * tied to the row's worker or to the whole plant. Rows are grouped by worker id. The group footer
 * reads the journal sums as plain fields beside the aggregated shift columns and shows each amount
 * with and without the 1.2 coefficient; the summary does the same for the plant-wide sums.
 * TForm18::printReport fills the 22 date parameters in eleven start/end pairs.
 */
#include "worker_detail_report.h"

#include "domain/product_kinds.h"

TForm20* Form20 = nullptr;

using pf::report::Group;
using pf::report::Item;

namespace {

// One sum over the utility-work journal of the period named by data<from> and data<from+1>.
QString fatigueSum(const char* name, const char* what, int from, const QString& condition)
{
    // what is the summed expression, aliased as name; from is the start parameter and from+1 the
    // end. For example, fatigueSum("f_sum7", "f.cnt*f.price", 1, c) gives a subselect on
    // "f.d_date<:data2 and f.d_date>=:data1" followed by c. The arg chain fills %1 and %2 first,
    // then %3 with from+1, %4 with from and %5 with condition. coalesce turns an empty match into
    // 0 instead of null.
    return QStringLiteral("(select coalesce(sum(%1),0)::numeric(10,2) %2 from accounts_dep.fatigue f where "
                          "f.d_date<:data%3 and f.d_date>=:data%4%5)")
        .arg(QString::fromLatin1(what), QString::fromLatin1(name))
        .arg(from + 1)
        .arg(from)
        .arg(condition);
}

}   // namespace

TForm20::TForm20(QWidget* parent)
    : ReportForm("Form20", QStringLiteral("Детальный отчет по рабочим"), "w_Report", parent)
{
    w_Report = query();
    // The utility condition takes ids 7777 and 7782 and the average one takes 7778. Both tie the
    // journal row to the shift row's worker through smena.w_id.
    const QString utility = QStringLiteral(" and f.id_p=smena.w_id and (f.id_o=7777 or f.id_o=7782)");
    const QString average = QStringLiteral(" and f.id_p=smena.w_id and f.id_o=7778");
    // f.i_night splits day rows from night rows. The subselects skip data9 and data10, which
    // belong to the main where clause, so their numbering jumps from 7 to 11.
    const QString day = QStringLiteral(" and f.i_night=0"), night = QStringLiteral(" and f.i_night=1");
    // s_prize names smena's cena: operations have a cena column of their own.
    // Workers break on their ids, so namesakes stay apart.
    w_Report->setSql(
        QStringLiteral(
            "select s_caption fio, smena.w_id, izdel.marka, vid_oper.vid, oper.naimen, sum(time) as sum_time,\n"
            "sum(smena.kol_vo)::numeric(10,2) as kolvo, sum(smena.brak) as brk, sum((kol_vo-brak)*\n"
            "smena.cena)::numeric(10,2) as summa, color, "
            "sum(prize*(kol_vo-brak)*smena.cena/100)::numeric(10,2) as s_prize,\n") +
        QStringList{
            fatigueSum("f_sum7", "f.cnt*f.price", 1, utility + day),
            fatigueSum("f_sum7_n", "f.cnt*f.price", 3, utility + night),
            fatigueSum("f_sum8", "f.cnt*f.price", 5, average + day),
            fatigueSum("f_sum8_n", "f.cnt*f.price", 7, average + night),
            fatigueSum("f_sum7h", "f.cnt", 11, utility + day), fatigueSum("f_sum7h_n", "f.cnt", 13, utility + night),
            fatigueSum("f_sum8h", "f.cnt", 15, average + day), fatigueSum("f_sum8h_n", "f.cnt", 17, average + night),
            fatigueSum("f_sum7_all", "f.cnt*f.price", 19, QStringLiteral(" and (f.id_o=7777 or f.id_o=7782)")),
            fatigueSum("f_sum8_all", "f.cnt*f.price", 21, QStringLiteral(" and f.id_o=7778"))}
            .join(QStringLiteral(",\n")) +
        QStringLiteral("\nfrom cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
                       "accounts_dep.vid_oper \n"
                       "where smena.o_id=oper.id and smena.w_id=s_code::integer and smena.i_id=izdel.id \n"
                       "and smena.o_id=oper.id and w_id=s_code::integer and oper.vid=vid_oper.id \n"
                       "and smena.data<:data10 and smena.data>=:data9 \n"
                       "group by fio, marka,vid_oper.vid, oper.naimen, color, w_id \n"
                       "order by fio, w_id, marka, vid_oper.vid, oper.naimen"));
    layout.title = titleBand();
    layout.child = gapBand();
    // Horizontal positions shared by the group header labels, the detail values and the footer
    // totals, so each column lines up.
    const double hours = 100, brk = 118, kol = 133, sum = 160;
    const double th = 80, tw = 105, tn = 150;   // the footer's table: hours, with and without the coefficient
    // The first band row repeats the worker's column totals; the next one heads the pay table that
    // the loop below fills.
    QVector<Item> footer{value(QStringLiteral("sum(brk)"), brk, 14, {}, 0, true),
                         value(QStringLiteral("sum(kolvo)"), kol, 25, {}, 0, true),
                         value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals, 0, true),
                         label(QStringLiteral("Часы"), th, 25, 1, true, Qt::AlignRight),
                         label(QStringLiteral("Сумма с р/к (р.)"), tw, 40, 1, true, Qt::AlignRight),
                         label(QStringLiteral("Сумма без р/к (р.)"), tn, 40, 1, true, Qt::AlignRight)};
    // Journal columns are read as plain fields, not through sum(). Their subselects depend only on
    // the worker, so every row of one worker carries the same value. Three rows with f_sum7 = 50
    // show 50, while sum(f_sum7) would show 150. Итого adds piecework to the four journal sums:
    // summa 1000 and f_sum7 200 give 1200, or 1000 after dividing by 1.2.
    const struct {
        const char* caption;
        const char* hours;
        const char* money;
        const char* net;
        bool masked;
    } table[] = {
        {"Хоз. раб. (дн.)", "f_sum7h", "f_sum7", "f_sum7/1.2", false},
        {"Хоз. раб. (нч.)", "f_sum7h_n", "f_sum7_n", "f_sum7_n/1.2", false},
        {"Ср. сд. (дн.)", "f_sum8h", "f_sum8", "f_sum8/1.2", false},
        {"Ср. сд. (нч.)", "f_sum8h_n", "f_sum8_n", "f_sum8_n/1.2", false},
        {"Сдел.", "sum(sum_time)", "sum(summa)", "sum(summa)/1.2", true},
        {"Итого:", "sum(sum_time)+f_sum7h+f_sum7h_n+f_sum8h+f_sum8h_n",
         "sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n",
         "(sum(summa)+w_Report.f_sum7+w_Report.f_sum7_n + w_Report.f_sum8 + w_Report.f_sum8_n)/1.2", true},
    };
    // Table rows start on band row 2; the price-per-hour row added after the loop takes the next
    // row. Only the piecework and total rows get the two-decimal mask.
    int line = 2;
    for (const auto& r : table) {
        const QString mask = r.masked ? kTwoDecimals : QString();
        footer += {label(QString::fromUtf8(r.caption), 30, 50, line, true),
                   value(QString::fromLatin1(r.hours), th, 25, {}, line, true),
                   value(QString::fromLatin1(r.money), tw, 40, mask, line, true),
                   value(QString::fromLatin1(r.net), tn, 40, mask, line, true)};
        ++line;
    }
    // Without hours the price per hour is 0.00.
    footer += {label(QStringLiteral("Цена ср. сд. за 1 ч.:"), 30, 50, line, true),
               value(QStringLiteral("sum(summa)/sum(sum_time)"), tw, 40, kTwoDecimals, line, true),
               value(QStringLiteral("sum(summa)/sum(sum_time)/1.2"), tn, 40, kTwoDecimals, line, true)};
    // The break column w_id follows the SQL's order by fio, w_id, so all of one worker's rows
    // arrive together.
    layout.groups = {Group{QStringLiteral("w_id"),
                           band({value(QStringLiteral("fio"), 0, 100, {}, 0, true, Qt::AlignLeft),
                                 label(QStringLiteral("Часы"), hours, 16, 1, true, Qt::AlignRight),
                                 label(QStringLiteral("Брак"), brk, 14, 1, true, Qt::AlignRight),
                                 label(QStringLiteral("Количество"), kol, 25, 1, true, Qt::AlignRight),
                                 label(QStringLiteral("Сумма"), sum, 30, 1, true, Qt::AlignRight)}),
                           band(footer)}};
    layout.detail =
        band({value(QStringLiteral("marka"), 0, 30, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("vid"), 30, 40, {}, 0, false, Qt::AlignLeft),
              value(product_kind::reportExpression(), 70, 30, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("sum_time"), hours, 16), value(QStringLiteral("brk"), brk, 14),
              value(QStringLiteral("kolvo"), kol, 25), value(QStringLiteral("summa"), sum, 30, kTwoDecimals)});
    // f_sum7_all and f_sum8_all have no worker condition, so they hold the same value on every row
    // and are read as plain fields.
    layout.summary =
        band({value(QStringLiteral("sum(kolvo)"), kol, 25, {}, 0, true),
              value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals, 0, true),
              label(QStringLiteral("Хоз.р.:"), 30, 50, 1, true),
              value(QStringLiteral("f_sum7_all"), tw, 40, kTwoDecimals, 1, true),
              value(QStringLiteral("f_sum7_all/1.2"), tn, 40, kTwoDecimals, 1, true),
              label(QStringLiteral("Ср.сд.:"), 30, 50, 2, true),
              value(QStringLiteral("f_sum8_all"), tw, 40, kTwoDecimals, 2, true),
              value(QStringLiteral("f_sum8_all/1.2"), tn, 40, kTwoDecimals, 2, true),
              label(QStringLiteral("Итого:"), 30, 50, 3, true),
              value(QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)"), tw, 40, kTwoDecimals, 3, true),
              value(QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)/1.2"), tn, 40, kTwoDecimals, 3, true)});
    layout.pageFooter = pageNumberFooter();
}
