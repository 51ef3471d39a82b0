/*
 * Lays out the detailed product report. The query sums quantity, defects, money and mass per
 * product, operation kind, operation and colour over [:data1, :data2). The report groups these
 * rows by nomenclature group id, with the group name as heading, a footer of subtotals and a grand
 * total at the end. The constructor only sets the SQL and the layout. Whoever shows the report
 * binds the dates and opens the query.
 */
#include "product_detail_report.h"

#include "domain/product_kinds.h"

TForm21* Form21 = nullptr;

using pf::report::Group;
using pf::report::Item;

TForm21::TForm21(QWidget* parent)
    : ReportForm("Form21", QStringLiteral("Детальный отчет по продукции"), "i_Report", parent)
{
    i_Report = query();
    // Nomenclature groups are told apart by id, so two of one name stay apart.
    i_Report->setSql(QStringLiteral(
        "select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, izdel.id_nom,\n"
        "sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, \n"
        "sum((kol_vo-brak)*smena.cena) as summa, color, round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass \n"
        "from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where smena.o_id=oper.id "
        "and smena.i_id=izdel.id \n"
        "and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<:data2 and \n"
        "smena.data>=:data1 group by izdel.nom, izdel.id_nom, marka, vid_oper.vid, oper.naimen, color,massa \n"
        "order by izdel.nom, izdel.id_nom,marka, vid_oper.vid, oper.naimen"));
    // Shared x positions keep the title, detail, group footer and summary columns aligned: brk
    // spans 100 to 115, mass 115 to 140, kolvo 140 to 160, and summa starts at 160.
    const double brk = 100, mass = 115, kol = 140, sum = 160;
    layout.title = titleBand({label(QStringLiteral("Брак"), brk, 15, 1, true, Qt::AlignRight),
                              label(QStringLiteral("Коробки"), mass, 25, 1, true, Qt::AlignRight),
                              label(QStringLiteral("Кол-во"), kol, 20, 1, true, Qt::AlignRight),
                              label(QStringLiteral("Сумма"), sum, 30, 1, true, Qt::AlignRight)});
    layout.child = gapBand();
    // Grouping on id_nom relies on the query ordering by nom and then id_nom, which keeps each
    // group's rows together.
    layout.groups = {Group{QStringLiteral("id_nom"),
                           band({value(QStringLiteral("nom"), 0, 100, {}, 0, true, Qt::AlignLeft)}),
                           band({value(QStringLiteral("sum(brk)"), brk, 15, {}, 0, true),
                                 value(QStringLiteral("sum(mass)"), mass, 25, kTwoDecimals, 0, true),
                                 value(QStringLiteral("sum(kolvo)"), kol, 20, {}, 0, true),
                                 value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals, 0, true)})}};
    // mass is rounded to two places in SQL from the gross kol_vo, while summa counts only kol_vo
    // minus brak. Each line's summa prints with three decimals, and the group and grand totals use
    // two.
    layout.detail =
        band({value(QStringLiteral("marka"), 0, 25, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("vid"), 25, 35, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("color"), 60, 10, {}, 0, false, Qt::AlignHCenter),
              value(product_kind::reportExpression(), 70, 30, {}, 0, false, Qt::AlignLeft),
              value(QStringLiteral("brk"), brk, 15), value(QStringLiteral("mass"), mass, 25),
              value(QStringLiteral("kolvo"), kol, 20), value(QStringLiteral("summa"), sum, 30, kThreeDecimals)});
    layout.summary = band({label(QStringLiteral("Итого:"), 60, 30), value(QStringLiteral("sum(brk)"), brk, 15),
                           value(QStringLiteral("sum(mass)"), mass, 25), value(QStringLiteral("sum(kolvo)"), kol, 20),
                           value(QStringLiteral("sum(summa)"), sum, 30, kTwoDecimals)});
    layout.pageFooter = pageNumberFooter();
}
