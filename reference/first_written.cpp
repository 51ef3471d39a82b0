/*
 * Builds the SQL text of the shift journal, timesheet and payroll queries as plain strings, and
 * never touches a database itself. Each public function returns one complete statement. The caller
 * binds its named placeholders (:data, :mnth, :d_date1 and so on) before running it. Two private
 * helpers write the repetitive parts: monthTotal writes the null-safe total of the 31 day columns
 * d1..d31, and daySumLines writes one summing line per day column. shiftSql and monthTimesheetSql
 * splice their integer argument straight into the text, and groupSql's flag picks its filters.
 */
#include "first_written.h"

#include <QStringList>

namespace first_written {

namespace {

// (coalesce(d1,0)+...+coalesce(d31,0))
QString monthTotal()
{
    // Each day column is wrapped in coalesce so that an empty day counts as 0 and does not turn
    // the whole total null. For d = 3 the term is coalesce(d3,0), and the result reads
    // (coalesce(d1,0)+...+coalesce(d31,0)).
    QStringList terms;
    for (int d = 1; d <= 31; ++d)
        terms << QStringLiteral("coalesce(d%1,0)").arg(d);
    return QLatin1Char('(') + terms.join(QLatin1Char('+')) + QLatin1Char(')');
}

// "sum(<TAB>h. dN<TAB>) as <TAB>dN<TAB>,<TAB>" per day, the last ending in `afterLast`.
QString daySumLines(const QString& afterLast)
{
    QStringList days;
    // Every day but the last ends in a tab-wrapped comma so that the select list continues. Day 31
    // ends in afterLast instead, so the caller decides whether the list stops there or goes on, as
    // groupSql does with ", ". For d = 5 the line is sum(<tab>h. d5<tab>) as <tab>d5<tab>,<tab>.
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("sum(\th. d%1\t) as \td%1").arg(d) + (d < 31 ? QStringLiteral("\t,\t") : afterLast);
    return days.join(QLatin1Char('\n'));
}

// Joins with newlines, so each string passed in becomes one line of the statement.
QString lines(const QStringList& text)
{
    return text.join(QLatin1Char('\n'));
}

}   // namespace

QString shiftSql(int shift)
{
    // Shifts 2, 3 and 4 share one statement with the number spliced in. Any other value, 1
    // included, gets a separate statement fixed to smena=1, with id as the first column, sorted by
    // worker, mark, operation kind, operation and colour rather than by worker alone. In both,
    // summa is the net count times price rounded to cents: kol_vo 10, brak 2, cena 1.5 gives
    // 12.00. A worker matches by person.id or by s_code cast to t_id.
    if (shift != 2 && shift != 3 && shift != 4)
        return QStringLiteral(
            "select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id,  smena.cena,"
            "person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN "
            "'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen,  smena.brak, "
            "smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, "
            "color,time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, "
            "smena.id_gds_use, smena.id_cons_use, smena.xmin::text as xmin\n"
            "from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
            "accounts_dep.vid_oper\n"
            "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and  "
            "oper.vid=vid_oper.id and smena.smena=1 and smena.data=:data and ok!=:ok order by  fio, "
            "izdel.marka, vid_oper.vid, oper.naimen, color");
    // Here %1 takes the shift, so shift 3 yields smena.smena=3. Both variants take the day in
    // :data and keep only rows whose ok differs from :ok.
    return QStringLiteral(
               "select smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id,  smena.cena, s_caption fio, "
               "izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE "
               "'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo::numeric, smena.brak,  "
               "round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, smena.id, "
               "color,time,smena.ok,vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, "
               "smena.id_gds_use, smena.id_cons_use, smena.xmin::text as xmin\n"
               "from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
               "accounts_dep.vid_oper\n"
               "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and  "
               "oper.vid=vid_oper.id and smena.smena=%1 and smena.data=:data and ok<>:ok order by fio")
        .arg(shift);
}

QString monthTimesheetSql(int shift)
{
    // The day total is spliced in three times: as summ, in the zero test and as the divisor.
    // average_price is the journal money, the sum of cena*(kol_vo-brak) over the worker's rows in
    // [:date1, :date2), divided by that total. The case yields 0 when the total is 0, so there is
    // no division by zero. Example: 8 hours and 40.00 of work give 5.00.
    const QString s = monthTotal();
    // Each h_tabel row is joined to its person through s_code cast to integer, and to every
    // journal row of that worker in the period. The group by, which includes h_tabel.id, folds
    // these back to one line per timesheet row.
    return QStringLiteral("select person.s_caption fio, ") + s + QStringLiteral(" as summ, ") +
        QStringLiteral("case when ") + s + QStringLiteral("=0 then 0 else\n(sum(s.cena*(kol_vo-brak))/") + s +
        QStringLiteral(") end ::numeric(10,2) as average_price, sum(s.cena*(kol_vo-brak))::numeric(10,2) as "
                       "cena_all, h_tabel.* from accounts_dep.h_tabel, cmn_contractor.person, accounts_dep.smena s "
                       "where h_tabel.w_id=person.s_code::integer and h_tabel.smena=") +
        QString::number(shift) +
        QStringLiteral(" and month=:mnth and s.w_id = h_tabel.w_id and h_tabel.year=:yea and s.data >=:date1 and "
                       "s.data <:date2 group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,"
                       "h_tabel.smena,h_tabel.id order by fio");
}

// Produces one line per worker with a type 0 timesheet row in the month. Each line carries the
// journal hours and net money over the period, their ratio as average_price (0 when the hours are
// 0 or null), and the 31 day sums from h_tabel. The period is bound three times under
// d_date1..d_date6, because every subquery has its own pair, end first and start second.
QString pieceworkSql()
{
    return lines(
        {QStringLiteral("select p.s_caption fio, p.id,h.i_type,"),
         QStringLiteral("(select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and s.data>=:d_date2 and "
                        "s.w_id=p.id) i_time,"),
         QStringLiteral("(select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where "
                        "s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id) f_price,"),
         QStringLiteral(
             "(select case when coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else "
             "coalesce(sum((s.kol_vo-s.brak)*s.cena)/sum(time),0)::numeric(10,2) end from accounts_dep.smena "
             "s where s.data<:d_date5 and s.data>=:d_date6 and s.w_id=p.id) average_price,"),
         daySumLines(QStringLiteral("\t")), QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
         QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and i_type=0"),
         QStringLiteral("group by p.id, p.s_caption, h.i_type"), QStringLiteral("order by fio")});
}

// Unlike pieceworkSql, timesheet rows of every type count here. Hours and money also add the
// fatigue rows' cnt and cnt*price to the journal's. Each part is coalesced to 0, so a worker with
// entries in only one table still gets a number rather than null. Four date pairs are bound,
// d_date1..d_date8, each end before start.
QString generalSql()
{
    return lines(
        {QStringLiteral("select p.s_caption fio, p.id,"),
         QStringLiteral("coalesce((select sum(s.time) from accounts_dep.smena s where s.data<:d_date1 and "
                        "s.data>=:d_date2 and s.w_id=p.id),0)+"),
         QStringLiteral("coalesce((select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date7 and "
                        "f.d_date>=:d_date8 and f.id_p=p.id),0) i_time,"),
         QStringLiteral("coalesce((select sum((s.kol_vo-s.brak)*s.cena)::numeric(10,2)from accounts_dep.smena s where "
                        "s.data<:d_date3 and s.data>=:d_date4 and s.w_id=p.id),0)+ "),
         QStringLiteral("coalesce((select sum(f.cnt*f.price)::numeric(10,2)from accounts_dep.fatigue f where "
                        "f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id),0) f_price,"),
         daySumLines(QStringLiteral("\t")), QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h"),
         QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id"),
         QStringLiteral("group by p.id, p.s_caption"), QStringLiteral("order by fio")});
}

QString groupSql(bool utility)
{
    // The flag picks both filters. With true, fatigue rows match the timesheet row's own i_type,
    // and the item total takes ids 7777 or 7782. With false, both are pinned to 7778. The where
    // clause below splits the same way on i_type.
    const QString kind = utility ? QStringLiteral("f.id_o=h.i_type") : QStringLiteral("f.id_o=7778");
    const QString groupKind =
        utility ? QStringLiteral("(f3.id_o=7777 or f3.id_o=7782)") : QStringLiteral("f3.id_o=7778");
    // The leading empty string makes the statement begin with a newline. The day sums end in ", "
    // because the select list carries on with p.id and h.i_type. f_price_nom sums cnt*price over
    // every fatigue row of the item in the period, across all workers. f_price is per worker,
    // night flag and item. average_price is taken over the worker's rows of that night flag and
    // kind across all items, and falls back to 0 when the count is 0.
    return QStringList{
        QString(),
        QStringLiteral("select distinct Trim(i.s_caption) as s_nom, Trim(p.s_caption) as fio, h.id_nom, "),
        QStringLiteral("case when h.i_night=0 then 'дн.' else 'ноч.' end as s_night, h.i_night,"),
        QStringLiteral("(select sum(f.cnt) from accounts_dep.fatigue f where f.d_date<:d_date1 and f.d_date>=:d_date2 "
                       "and f.id_p=p.id and %1 and f.i_night=h.i_night and f.id_nom=h.id_nom) i_time,")
            .arg(kind),
        QStringLiteral("(select sum(f.cnt*f.price)::numeric(10,2) from accounts_dep.fatigue f where "
                       "f.d_date<:d_date3 and f.d_date>=:d_date4 and f.id_p=p.id and %1 and f.i_night=h.i_night and "
                       "f.id_nom=h.id_nom) f_price,")
            .arg(kind),
        QStringLiteral("(select case when coalesce(sum(f.cnt),0)::numeric(10,2)=0 then 0 else "
                       "coalesce(sum((f.cnt*f.price))/sum(f.cnt),0)::numeric(10,2) end "),
        QStringLiteral("from accounts_dep.fatigue f where f.d_date<:d_date5 and f.d_date>=:d_date6 and f.id_p=p.id "
                       "and %1 and f.i_night=h.i_night) average_price,")
            .arg(kind),
        QStringLiteral("(select sum(coalesce(f3.cnt*f3.price,0))::numeric(10,2) from accounts_dep.fatigue f3 where "
                       "f3.d_date<:d_date7 and f3.d_date>=:d_date8 and f3.id_nom=h.id_nom and %1) f_price_nom,")
            .arg(groupKind),
        daySumLines(QStringLiteral(", ")),
        QStringLiteral("p.id, h.i_type\t"),
        QStringLiteral("from  cmn_contractor.person p, accounts_dep.h_tabel h, cmn_classifier.item i"),
        QStringLiteral("where h.year=:i_year and h.month=:i_month and h.w_id=p.id and %1 and h.id_nom=i.id")
            .arg(utility ? QStringLiteral("(i_type=7777 or i_type=7782)") : QStringLiteral("i_type=7778")),
        QStringLiteral("group by p.id, p.s_caption, h.i_type, h.i_night, h.id_nom, i.s_caption"),
        QStringLiteral("order by s_nom, h.id_nom, fio, p.id, h.i_type, h.i_night")}
        .join(QLatin1Char('\n'));
}

QString payrollSql()
{
    // The inner query unions per-day sums from v_nom_f and v_nom_s, each grouped by item, worker
    // and date. The outer query adds them per worker and item into sum_all, and into sum_all_12,
    // which is sum_all divided by 1.2, so 120.00 gives 100.00. UNION ALL keeps rows repeated
    // between the two sources. Grouping on id_p keeps namesakes apart. Each branch has its own
    // start/end pair: :data1/:data2 and :data3/:data4.
    return QStringList{
        QStringLiteral("select slct.fio, slct.s_caption s_nom, slct.id id_nom, sum(slct.sum)::numeric(15,2) sum_all, "
                       "(sum(slct.sum)/1.2)::numeric(15,2) sum_all_12 from "),
        QStringLiteral("(SELECT p.id id_p, p.fio,"),
        QStringLiteral("    i.s_caption,"),
        QStringLiteral("    i.id,"),
        QStringLiteral("    sum(nf.f_sum)::numeric(15,2) AS sum,"),
        QStringLiteral("    nf.d_date"),
        QStringLiteral("   FROM accounts_dep.v_nom_f nf,"),
        QStringLiteral("    cmn_classifier.item i,"),
        QStringLiteral("    accounts_dep.person p"),
        QStringLiteral("  WHERE i.id = nf.id_nom AND p.id::numeric = nf.id_p::numeric and nf.d_date<:data2 and "
                       "nf.d_date>=:data1 "),
        QStringLiteral("  GROUP BY i.id, i.s_caption, p.id, p.fio, nf.d_date"),
        QStringLiteral("UNION ALL"),
        QStringLiteral(" SELECT p.id, p.fio,"),
        QStringLiteral("    i.s_caption,"),
        QStringLiteral("    i.id,"),
        QStringLiteral("    sum(ns.f_sum)::numeric(15,2) AS sum,"),
        QStringLiteral("    ns.d_date"),
        QStringLiteral("   FROM accounts_dep.v_nom_s ns,"),
        QStringLiteral("    cmn_classifier.item i,"),
        QStringLiteral("    accounts_dep.person p"),
        QStringLiteral("  WHERE i.id::numeric = ns.id_nom::numeric AND p.id = ns.id_p and ns.d_date<:data4 and "
                       "ns.d_date>=:data3 "),
        QStringLiteral("  GROUP BY i.id, i.s_caption, p.id, p.fio, ns.d_date) slct  group by slct.id_p, slct.fio, "
                       "slct.s_caption, slct.id order by slct.s_caption, slct.id, slct.fio, slct.id_p;")}
        .join(QLatin1Char('\n'));
}

}   // namespace first_written
