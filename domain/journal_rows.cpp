/*
 * Writes rows of the shift journal and performs the position dialog's saves. Each save holds its
 * locks as one transaction, checks for a duplicate key, writes the journal row and then recomputes
 * the timesheet cells that row touches. An update goes through only when the row's xmin still
 * matches the one read when the dialog opened it; when nothing was updated, a count tells a
 * changed row from a deleted one. The helpers' pay inserts one journal row per helper, removes
 * that helper's scratch row and updates the helper's cell, all in a single transaction.
 */
#include "journal_rows.h"

#include "data/data_module.h"
#include "domain/special_codes.h"

#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"

namespace journal_rows {

// quantity is spliced in as the text it holds, so it must already be a plain numeric literal.
QString insertSql(const Row& row)
{
    // Without an entry date vvod is the server's now().
    const QString entered =
        row.entered.isValid() ? pf::sql::quote(pf::sql::dateText(row.entered)) : QStringLiteral("Now()");
    // ok is always 'no' and the bonus and document columns are 0; the id comes back as cur_id for
    // insert to read.
    return QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "
                          "time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) "
                          "values(") +
        pf::sql::number(row.worker) + QStringLiteral(", ") + pf::sql::number(row.product) + QStringLiteral(", ") +
        pf::sql::number(row.operation) + QStringLiteral(", ") + pf::sql::number(row.price) + QStringLiteral(",") +
        row.quantity + QStringLiteral(", ") + pf::sql::number(row.defects) + QStringLiteral(", to_date('") +
        pf::sql::dateText(row.date) + QStringLiteral("', 'DD.MM.YYYY HH24:MI:SS'), ") +
        pf::sql::number(qint64(row.shift)) + QStringLiteral(", ") + pf::sql::number(row.colour) + QStringLiteral(", ") +
        pf::sql::number(row.hours) + QStringLiteral(", ") + entered + QStringLiteral(", ") +
        pf::sql::quote(QStringLiteral("no")) + QStringLiteral(", 0, 0, 0, 0, 0, 0) returning id as cur_id");
}

// Control is shared, so it is closed before and after use; it runs on the module's connection and
// so inside any transaction the caller has open.
qint64 insert(TDataModule6& data, const Row& row)
{
    pf::Query* insert = data.Control;
    insert->close();
    insert->setSql(insertSql(row));
    insert->open();
    const qint64 id = insert->fieldByName(QStringLiteral("cur_id")).asLargeInt();
    insert->close();
    return id;
}

}   // namespace journal_rows

namespace position {

namespace {

using pf::sql::number;

// The duplicate count of the position's key; `others` narrows it.
QString sameKeyCount(const Values& v, const QString& others)
{
    // `others` is spliced in before the colour test; update passes " and id<>N" so the row does
    // not count itself.
    return QStringLiteral("select count(id) as cnt from accounts_dep.SMENA where w_id=") + number(v.worker) +
        QStringLiteral(" and o_id=") + number(v.operation) + QStringLiteral(" and i_id=") + number(v.product) +
        QStringLiteral(" and data=to_date('") + pf::sql::dateText(v.date) +
        QStringLiteral("', 'DD.MM.YYYY') and smena=") + number(qint64(v.shift)) + others +
        QStringLiteral(" and color=") + number(qint64(v.colour));
}

// The position's duplicate key plus the timesheet cell the new values land in.
upkeep::Locks positionLocks(const Values& v)
{
    upkeep::Locks locks;
    locks.position(v.worker, v.operation, v.product, v.date, v.shift, v.colour);
    locks.cell(upkeep::ShiftCell{v.worker, v.shift, v.date});
    return locks;
}

// Only worker, shift or date move a row to another cell; a change of product or operation keeps it
// in the same cell.
bool moved(const upkeep::ShiftCell& left, const Values& v)
{
    return left.worker != v.worker || left.shift != v.shift || left.date != v.date;
}

}   // namespace

// outcome and id are set inside the body, which transact may run more than once; id is left
// unchanged on Duplicate.
Outcome insert(TDataModule6& data, const Values& v, qint64& id)
{
    Outcome outcome = Outcome::Saved;
    upkeep::write(data, positionLocks(v), [&] {
        // Under the position's lock: a second client's check waits for this one's commit.
        if (data.readNumber(sameKeyCount(v, {}), "cnt") > 0) {
            outcome = Outcome::Duplicate;
            return;
        }
        outcome = Outcome::Saved;
        id = journal_rows::insert(data, v);
        upkeep::afterSave(data, upkeep::ShiftCell{v.worker, v.shift, v.date});
    });
    return outcome;
}

Outcome update(TDataModule6& data, const Opened& row, const Values& v)
{
    const QString id = number(row.id);
    upkeep::Locks locks = positionLocks(v);
    // A moved row also locks the cell it leaves, so both cells are locked at the start in the
    // shared order.
    if (moved(row.cell, v))
        locks.cell(row.cell);
    Outcome outcome = Outcome::Saved;
    upkeep::write(data, locks, [&] {
        if (data.readNumber(sameKeyCount(v, QStringLiteral(" and id<>") + id), "cnt") > 0) {
            outcome = Outcome::Duplicate;
            return;
        }
        // Only the row as it was read: a change of someone else since makes it another version.
        data.SQL_exec->setCommandText(
            QStringLiteral("update accounts_dep.SMENA set w_id=") + number(v.worker) + QStringLiteral(", i_id=") +
            number(v.product) + QStringLiteral(", o_id=") + number(v.operation) + QStringLiteral(", cena=") +
            number(v.price) + QStringLiteral(", kol_vo=") + v.quantity + QStringLiteral(", brak=") + number(v.defects) +
            QStringLiteral(", data=to_date('") + pf::sql::dateText(v.date) +
            QStringLiteral("', 'DD.MM.YYYY'), smena=") + number(qint64(v.shift)) + QStringLiteral(", color=") +
            number(qint64(v.colour)) + QStringLiteral(", time=") + number(v.hours) + QStringLiteral(", vvod=") +
            pf::sql::quote(pf::sql::dateText(v.entered)) +
            QStringLiteral(
                ", prize=0, id_doc=0, id_doc_item=0, f_gds_qty_use=0, id_gds_use=0, id_cons_use=0 where id=") +
            id + QStringLiteral(" and xmin=") + pf::sql::quote(row.version));
        // Zero rows means either the xmin no longer matches or the row is gone; the count by id
        // tells Changed from Gone.
        if (data.SQL_exec->execute() == 0) {
            outcome = data.readNumber(QStringLiteral("select count(id) as cnt from accounts_dep.smena where id=") + id,
                                      "cnt") > 0
                ? Outcome::Changed
                : Outcome::Gone;
            return;
        }
        outcome = Outcome::Saved;
        // The cell the row left is recomputed without an insert; the cell it is in now may get its
        // timesheet row created.
        if (moved(row.cell, v))
            upkeep::afterDelete(data, row.cell);
        upkeep::afterSave(data, upkeep::ShiftCell{v.worker, v.shift, v.date});
    });
    return outcome;
}

// The joins are inner, so the query is also empty when the product, operation or person no longer
// matches.
bool readCurrent(TDataModule6& data, qint64 id, pf::Query& into)
{
    into.close();
    into.setConnection(data.ADO_DB);
    into.setSql(QStringLiteral(
                    "select smena.id, smena.xmin::text as xmin, smena.data, smena.smena, smena.i_id, smena.o_id, "
                    "smena.w_id, smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, smena.brak, "
                    "smena.kol_vo::numeric, color, time\n"
                    "from cmn_contractor.person person, accounts_dep.izdel, accounts_dep.oper, accounts_dep.smena, "
                    "accounts_dep.vid_oper\n"
                    "where smena.i_id=izdel.id and smena.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) and "
                    "oper.vid=vid_oper.id and smena.id=") +
                number(id));
    into.open();
    return !into.isEmpty();
}

void payHelpers(TDataModule6& data, qint64 product, int colour, const QDate& date, int shift,
                const std::vector<HelperPay>& helpers)
{
    // One cell lock per helper; the set merges entries for a helper who is listed twice.
    upkeep::Locks locks;
    for (const HelperPay& h : helpers)
        locks.cell(upkeep::ShiftCell{h.helper, shift, date});
    upkeep::write(data, locks, [&] {
        for (const HelperPay& h : helpers) {
            // One unit priced at his whole money, entered now.
            journal_rows::insert(data,
                                 {.worker = h.helper,
                                  .product = product,
                                  .operation = codes::kAuxiliaryPay,
                                  .price = h.pay,
                                  .date = date,
                                  .shift = shift,
                                  .colour = colour,
                                  .hours = h.hours});
            // The scratch row is removed inside the same transaction, so it stays if any step
            // fails.
            data.SQL_exec->setCommandText(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=") +
                                          number(h.scratchId));
            data.SQL_exec->execute();
            // Recomputed after the insert, so the sum includes the new row.
            upkeep::afterSave(data, upkeep::ShiftCell{h.helper, shift, date});
        }
    });
}

}   // namespace position
