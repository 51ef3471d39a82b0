/*
 * Builds the summary report by worker. One query returns each worker's quantities and pay per
 * product group, kind, operation and colour in the period, plus utility-work journal sums from
 * correlated subselects. The rows are laid out in two nested groups, worker id and then product
 * group id. TForm18::printReport fills the twelve date parameters in six start/end pairs, and each
 * money column is also shown divided by 1.2.
 */
#include "worker_summary_report.h"

#include "domain/product_kinds.h"

TForm16* Form16 = nullptr;

using pf::report::Group;
using pf::report::Item;

TForm16::TForm16(QWidget* parent) : ReportForm("Form16", QStringLiteral("Отчет по рабочим"), "t_Report", parent)
{
    // f_sum7 and f_sum8 depend on the worker and the product group, f_sum78 on the worker alone,
    // and the _all sums on neither. Each one therefore stays constant over the rows of the group
    // that reads it, and the footers read it as a field rather than a sum.
    t_Report = query();
    // f_sum7 counts both utility-work codes, as the plant-wide f_sum7_all does.
    // Workers and product groups break on their ids, so namesakes stay apart.
    t_Report->setSql(QStringLiteral(
        "select person.s_caption fio, smena.w_id, sum(smena.kol_vo-smena.brak)::numeric(10,2) as kolvo,vid_oper.vid, \n"
        "sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa,izdel.nom, izdel.id_nom, oper.naimen, color,\n"
        "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) f_sum7 from accounts_dep.fatigue f where "
        "f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and (f.id_o=7777 or "
        "f.id_o=7782)),\n"
        "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) f_sum8 from accounts_dep.fatigue f where "
        "f.d_date<:data6 and f.d_date>=:data5 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and f.id_o=7778),\n"
        "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) f_sum78 from accounts_dep.fatigue f where "
        "f.d_date<:data8 and f.d_date>=:data7 and f.id_p=smena.w_id),\n"
        "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) f_sum7_all from accounts_dep.fatigue f where "
        "f.d_date<:data10 and f.d_date>=:data9 and (f.id_o=7777 or f.id_o=7782)),\n"
        "(select coalesce(sum(f.cnt*f.price),0)::numeric(10,2) f_sum8_all from accounts_dep.fatigue f where "
        "f.d_date<:data12 and f.d_date>=:data11 and f.id_o=7778)\n"
        "from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,\n"
        "accounts_dep.oper where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid\n"
        "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1\n"
        "group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, oper.naimen, color\n"
        "order by fio, smena.w_id, izdel.nom, izdel.id_nom"));
    layout.title = titleBand();
    layout.child = gapBand();
    // Horizontal positions of the quantity, amount and net columns, shared by both groups and the
    // summary.
    const double kol = 95, sum = 115, net = 150;
    // The worker footer's second band row adds f_sum78 once. A summa total of 600 with f_sum78 60
    // gives 660, and 550 after dividing by 1.2.
    layout.groups = {
        Group{QStringLiteral("t_Report.w_id"),
              band({value(QStringLiteral("fio"), 0, 100, {}, 0, true, Qt::AlignLeft),
                    label(QStringLiteral("Сумма без Р/К"), net, 40, 0, true, Qt::AlignRight)}),
              band({value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals),
                    value(QStringLiteral("sum(summa/1.2)"), net, 40, kTwoDecimals),
                    value(QStringLiteral("sum(summa)+ t_Report.f_sum78"), sum, 30, kThreeDecimals, 1),
                    value(QStringLiteral("(sum(summa)+f_sum78)/1.2"), net, 40, kThreeDecimals, 1)})},
        Group{QStringLiteral("t_Report.id_nom"),
              band({value(QStringLiteral("nom"), 5, 100, {}, 0, true, Qt::AlignLeft)}),
              band({label(QStringLiteral("Хоз.р.:"), 5, 15), value(QStringLiteral("f_sum7"), 20, 20),
                    label(QStringLiteral("Ср. сд.:"), 42, 15), value(QStringLiteral("f_sum8"), 57, 20),
                    value(QStringLiteral("sum(kolvo)"), kol, 20),
                    value(QStringLiteral("sum(summa)"), sum, 30, kThreeDecimals),
                    value(QStringLiteral("sum(summa/1.2)"), net, 40, kThreeDecimals),
                    label(QStringLiteral("Итого:"), kol, 20, 1),
                    value(QStringLiteral("sum(summa) + t_Report.f_sum7 + t_Report.f_sum8"), sum, 30, kThreeDecimals, 1),
                    value(QStringLiteral("(sum(summa) + t_Report.f_sum7+ t_Report.f_sum8)/1.2"), net, 40,
                          kThreeDecimals, 1)})}};
    // Detail rows show the kind and the operation; the product name comes from the inner group
    // header.
    layout.detail =
        band({value(product_kind::reportExpression(), 5, 40, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("vid"), 45, 50, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("kolvo"), kol, 20), value(QStringLiteral("summa"), sum, 30, kThreeDecimals)});
    // The summary's Итого adds the plant-wide journal sums once. sum(summa) 5000 with f_sum7_all
    // 300 and f_sum8_all 200 gives 5500, and 4583.33 after dividing by 1.2.
    layout.summary =
        band({value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals, 0, true),
              value(QStringLiteral("sum(summa/1.2)"), net, 40, kTwoDecimals, 0, true),
              label(QStringLiteral("Хоз.р.:"), 60, 30, 1, true),
              value(QStringLiteral("f_sum7_all"), sum, 30, kTwoDecimals, 1, true),
              value(QStringLiteral("f_sum7_all/1.2"), net, 40, kTwoDecimals, 1, true),
              label(QStringLiteral("Ср.сд.:"), 60, 30, 2, true),
              value(QStringLiteral("f_sum8_all"), sum, 30, kTwoDecimals, 2, true),
              value(QStringLiteral("f_sum8_all/1.2"), net, 40, kTwoDecimals, 2, true),
              label(QStringLiteral("Итого:"), 60, 30, 3, true),
              value(QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)"), sum, 30, kTwoDecimals, 3, true),
              value(QStringLiteral("(sum(summa)+f_sum7_all+f_sum8_all)/1.2"), net, 40, kTwoDecimals, 3, true)},
             true);
    layout.pageFooter = pageNumberFooter();
}
