/*
 * Seeds a fresh test database with a small plant: two workers, a contractor known only by its
 * code, a product in a classifier group, and an operation with two norm rows plus one with none.
 * The constructor stores the generated ids in the fixture's public fields, and addPosition and
 * addEntry build journal and fatigue rows from them. Each insert returns its id through
 * TestDatabase::scalar.
 */
#include "journal_fixture.h"

#include "platform/sql/sql_text.h"

using pf::sql::quote;

JournalFixture::JournalFixture(kit::TestDatabase& d) : db(d)
{
    // Each insert ends in "returning id", so scalar gives the new row's id.
    auto id = [&](const QString& sql) { return db.scalar(sql).toInt(); };
    ivanov = id("insert into accounts_dep.person(fio, s_staffpos_hl) values ('Иванов И.И.', 'Формовщик') returning id");
    petrova = id("insert into accounts_dep.person(fio, s_staffpos_hl) values ('Петрова А.С.', 'Маляр') returning id");
    // A contractor known to the journal only by its code.
    db.exec("insert into cmn_contractor.person(id, s_caption, s_code) values (900001, 'Кодов К.К.', '900500')");
    // This is the contractor's s_code, not its id 900001, so journal rows use it as w_id to test
    // matching by code.
    codeOnly = 900500;
    group = id("insert into cmn_classifier.item(s_caption, b_excluded) values ('Кирпич', 0) returning id");
    product = id(QString("insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, id_msm_bs, massa, "
                         "id_class_item) values ('КС-12', '', 6, 2.5, %1) returning id")
                     .arg(group));
    kind = id("insert into accounts_dep.vid_oper(vid) values ('Формовка') returning id");
    operation = id(QString("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) values (%1, 0, %2, 0) "
                           "returning id")
                       .arg(kind)
                       .arg(product));
    // Two norm rows for the same operation: norma 100 at price 12.5, and norma 120 with prize 5 at
    // price 10.
    db.exec(QString("insert into accounts_dep.norm(o_id, norma, prize, price) values (%1, 100, 0, 12.5), "
                    "(%1, 120, 5, 10)")
                .arg(operation));
    // Has the same kind and product but naimen 1, and no norm rows.
    bareOperation = id(QString("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) values (%1, 1, %2, 0) "
                               "returning id")
                           .arg(kind)
                           .arg(product));
}

int JournalFixture::addPosition(int workerId, const QDate& date, int shift, int hours, double quantity, int defects,
                                const QString& ok, int operationId)
{
    // A negative operationId selects the fixture's operation. The price is always 12.5 and vvod is
    // the server's now(). pf::sql::dateText must give the DD.MM.YYYY form that to_date reads here.
    return db
        .scalar(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "
                        "time, vvod, ok, prize, id_doc, id_doc_item, id_gds_use, id_cons_use, f_gds_qty_use) "
                        "values (%1, %2, %3, 12.5, %4, %5, to_date('%6', 'DD.MM.YYYY'), %7, 0, %8, now(), %9, 0, 0, "
                        "0, 0, 0, 0) returning id")
                    .arg(workerId)
                    .arg(product)
                    .arg(operationId < 0 ? operation : operationId)
                    .arg(pf::sql::number(quantity))
                    .arg(defects)
                    .arg(pf::sql::dateText(date))
                    .arg(shift)
                    .arg(hours)
                    .arg(quote(ok)))
        .toInt();
}

int JournalFixture::addEntry(int workerId, qint64 kind, int groupId, const QDate& date, int hours, double price,
                             int night)
{
    // The month and year columns are derived from the same date, so a date in March gives i_mnth 3
    // and i_year equal to date.year(). The date itself is passed as an ISO literal.
    return db
        .scalar(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price, "
                        "i_night) values (%1, %2, %3, date '%4', %5, %6, %7, %8, %9) returning id")
                    .arg(workerId)
                    .arg(kind)
                    .arg(groupId)
                    .arg(date.toString(Qt::ISODate))
                    .arg(date.month())
                    .arg(date.year())
                    .arg(hours)
                    .arg(pf::sql::number(price))
                    .arg(night))
        .toInt();
}
