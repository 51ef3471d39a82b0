/*
 * Writes journal positions and helpers' pay to accounts_dep.SMENA inside upkeep::write
 * transactions, each with its lock set built before the body runs. insert and update first count
 * other rows with the same key under those locks. They then write the row and recompute the
 * affected timesheet cells with afterSave and afterDelete. update also matches the row's xmin as
 * it was read, and tells a changed row from a deleted one. readCurrent re-reads a position with
 * the names the dialog shows. payHelpers turns scratch rows into journal rows.
 */
#include "position_writes.h"

#include "data/data_module.h"

#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"

namespace position {

namespace {

using pf::sql::number;

// The duplicate count of the position's key; `others` narrows it.
QString sameKeyCount(const Values& v, const QString& others)
{
    // The key is worker, operation, product, date, shift and colour. update passes ' and id<>N' so
    // the row being changed is not counted as its own duplicate.
    return QStringLiteral("select count(id) as cnt from accounts_dep.SMENA where w_id=") + number(v.worker) +
        QStringLiteral(" and o_id=") + number(v.operation) + QStringLiteral(" and i_id=") + number(v.product) +
        QStringLiteral(" and data=to_date('") + pf::sql::dateText(v.date) +
        QStringLiteral("', 'DD.MM.YYYY') and smena=") + number(qint64(v.shift)) + others +
        QStringLiteral(" and color=") + number(qint64(v.colour));
}

upkeep::Locks positionLocks(const Values& v)
{
    // Locks the position's key and the timesheet cell of the new values; update adds the old cell
    // when the row moves.
    upkeep::Locks locks;
    locks.position(v.worker, v.operation, v.product, v.date, v.shift, v.colour);
    locks.cell(upkeep::ShiftCell{v.worker, v.shift, v.date});
    return locks;
}

bool moved(const upkeep::ShiftCell& left, const Values& v)
{
    // True when the worker, shift or date differ, i.e. the position leaves its old timesheet cell.
    // A change of product, operation or colour alone keeps the cell.
    return left.worker != v.worker || left.shift != v.shift || left.date != v.date;
}

}   // namespace

Outcome insert(TDataModule6& data, const Values& v, qint64& id)
{
    Outcome outcome = Outcome::Saved;
    upkeep::write(data, positionLocks(v), [&] {
        // Under the position's lock: a second client's check waits for this one's commit.
        if (data.readNumber(sameKeyCount(v, {}), "cnt") > 0) {
            outcome = Outcome::Duplicate;
            return;
        }
        // Set again on each run, since the whole body can run again after a deadlock.
        outcome = Outcome::Saved;
        pf::Query* insert = data.Control;
        insert->close();
        // ok is written as 'no' and vvod as the entry date. The document and goods columns are
        // zeros, and returning yields the new id.
        insert->setSql(
            QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, "
                           "time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) "
                           "values(") +
            number(v.worker) + QStringLiteral(", ") + number(v.product) + QStringLiteral(", ") + number(v.operation) +
            QStringLiteral(", ") + number(v.price) + QStringLiteral(",") + v.quantity + QStringLiteral(", ") +
            number(v.defects) + QStringLiteral(", to_date('") + pf::sql::dateText(v.date) +
            QStringLiteral("', 'DD.MM.YYYY HH24:MI:SS'), ") + number(qint64(v.shift)) + QStringLiteral(", ") +
            number(qint64(v.colour)) + QStringLiteral(", ") + number(v.hours) + QStringLiteral(", ") +
            pf::sql::quote(pf::sql::dateText(v.entered)) + QStringLiteral(", ") + pf::sql::quote(QStringLiteral("no")) +
            QStringLiteral(", 0, 0, 0, 0, 0, 0) returning id as cur_id"));
        insert->open();
        // id is set only when the insert ran; on Duplicate the caller's variable keeps its value.
        id = insert->fieldByName(QStringLiteral("cur_id")).asLargeInt();
        insert->close();
        // The worker's cell for that shift and date is recomputed inside the same transaction as
        // the insert.
        upkeep::afterSave(data, upkeep::ShiftCell{v.worker, v.shift, v.date});
    });
    return outcome;
}

Outcome update(TDataModule6& data, const Opened& row, const Values& v)
{
    const QString ID = number(row.id);
    // When the worker, shift or date change, both cells are locked before the body, so the old one
    // can be recomputed in the same transaction.
    upkeep::Locks locks = positionLocks(v);
    if (moved(row.cell, v))
        locks.cell(row.cell);
    Outcome outcome = Outcome::Saved;
    upkeep::write(data, locks, [&] {
        if (data.readNumber(sameKeyCount(v, QStringLiteral(" and id<>") + ID), "cnt") > 0) {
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
            ID + QStringLiteral(" and xmin=") + pf::sql::quote(row.version));
        // No row updated means the id is gone or its xmin has moved on. A count of the id tells
        // which: 1 gives Changed, 0 gives Gone.
        if (data.SQL_exec->execute() == 0) {
            outcome = data.readNumber(QStringLiteral("select count(id) as cnt from accounts_dep.smena where id=") + ID,
                                      "cnt") > 0
                ? Outcome::Changed
                : Outcome::Gone;
            return;
        }
        // Reset on each run, as in insert, because a rerun after a deadlock starts the body over.
        outcome = Outcome::Saved;
        // The cell the row left no longer holds it, so it is recomputed as after a delete.
        if (moved(row.cell, v))
            upkeep::afterDelete(data, row.cell);
        upkeep::afterSave(data, upkeep::ShiftCell{v.worker, v.shift, v.date});
    });
    return outcome;
}

bool readCurrent(TDataModule6& data, qint64 id, pf::Query& into)
{
    // The connection is set here, so a fresh local query can be passed in.
    into.close();
    into.setConnection(data.ADO_DB);
    // xmin is read as text, the form update compares. The inner joins also make the result empty
    // when the referenced person, product or operation row is missing.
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
    // The set covers every helper's cell, so all locks are known before the loop writes anything.
    upkeep::Locks locks;
    for (const HelperPay& h : helpers)
        locks.cell(upkeep::ShiftCell{h.helper, shift, date});
    upkeep::write(data, locks, [&] {
        for (const HelperPay& h : helpers) {
            // Each journal row takes the fixed o_id 7779, the helper's pay as cena, quantity 1 and
            // no defects. vvod is the server's Now().
            data.SQL_exec->setCommandText(
                QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, "
                               "color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
                               "id_cons_use) values(") +
                number(h.helper) + QStringLiteral(", ") + number(product) + QStringLiteral(", 7779, ") + number(h.pay) +
                QStringLiteral(",1,0, to_date('") + pf::sql::dateText(date) +
                QStringLiteral("', 'DD.MM.YYYY HH24:MI:SS'), ") + number(qint64(shift)) + QStringLiteral(", ") +
                number(qint64(colour)) + QStringLiteral(", ") + number(h.hours) +
                QStringLiteral(", Now(), 'no', 0, 0, 0, 0, 0, 0)"));
            data.SQL_exec->execute();
            // The scratch row is removed in the same transaction as the pay row, so it stays
            // exactly as long as that row is not written.
            data.SQL_exec->setCommandText(QStringLiteral("DELETE FROM accounts_dep.person_temp WHERE id=") +
                                          number(h.scratchId));
            data.SQL_exec->execute();
            // Each helper's own cell for the position's shift and date is recomputed.
            upkeep::afterSave(data, upkeep::ShiftCell{h.helper, shift, date});
        }
    });
}

}   // namespace position
