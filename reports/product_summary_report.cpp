/*
 * Lays out the summary product report. It shows net quantity (kol_vo minus brak) and mass, both
 * summed per product, colour, operation and kind over [:data1, :data2). The rows are grouped by
 * nomenclature group id, with subtotals per group and a grand total. The constructor only sets the
 * SQL and the layout, and whoever shows the report binds the dates.
 */
#include "product_summary_report.h"

#include "domain/product_kinds.h"

TForm17* Form17 = nullptr;

using pf::report::Group;
using pf::report::Item;

TForm17::TForm17(QWidget* parent) : ReportForm("Form17", QStringLiteral("Отчет по продукции"), "t_Report", parent)
{
    t_Report = query();
    // Nomenclature groups are told apart by id, so two of one name stay apart.
    t_Report->setSql(QStringLiteral(
        "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,\n"
        "izdel.nom, izdel.id_nom, oper.naimen, color,  "
        "round((izdel.massa*sum(smena.kol_vo-smena.brak))::numeric,2) as mass\n"
        "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where izdel.id=smena.i_id "
        "and vid_oper.id=oper.vid\n"
        "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 \n"
        "group by izdel.nom, izdel.id_nom,color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom, "
        "izdel.id_nom"));
    // mass spans 120 to 150 and kolvo spans 150 to 190. The title, group footer and summary reuse
    // these positions so their columns line up.
    const double mass = 120, kol = 150;
    layout.title = titleBand({label(QStringLiteral("Коробки"), mass, 30, 1, true, Qt::AlignRight),
                              label(QStringLiteral("Количество"), kol, 40, 1, true, Qt::AlignRight)});
    layout.child = gapBand();
    layout.groups = {Group{QStringLiteral("id_nom"),
                           band({value(QStringLiteral("nom"), 0, 100, {}, 0, true, Qt::AlignLeft)}),
                           band({value(QStringLiteral("sum(mass)"), mass, 30, {}, 0, true),
                                 value(QStringLiteral("sum(kolvo)"), kol, 40, {}, 0, true)})}};
    // The colour expression prints a space for colour 0 or less, a fixed label for 1, and for any
    // other positive value the number after "RAL:" in brackets.
    layout.detail = band({value(product_kind::reportExpression(), 5, 40, {}, 0, false, Qt::AlignLeft),
                          value(QStringLiteral("vid"), 45, 45, {}, 0, false, Qt::AlignLeft),
                          value(QStringLiteral("if(color>0,if(color=1,' (грунт)',' (RAL: '+STR(color)+')'),' ')"), 90,
                                30, {}, 0, false, Qt::AlignLeft),
                          value(QStringLiteral("mass"), mass, 30), value(QStringLiteral("kolvo"), kol, 40)});
    // The grand total of mass is masked to whole units, while the group subtotal of mass has no
    // mask.
    layout.summary = band({label(QStringLiteral("Итого:"), 90, 30, 0, true),
                           value(QStringLiteral("sum(mass)"), mass, 30, QStringLiteral("#0"), 0, true),
                           value(QStringLiteral("sum(kolvo)"), kol, 40, {}, 0, true)});
    layout.pageFooter = pageNumberFooter();
}
