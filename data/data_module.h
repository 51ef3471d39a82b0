#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QObject>

#include <array>

// The shared data module: the one connection, the journal's shift queries,
// the catalogue lists, the monthly timesheet queries and the statement
// holders any window may load and run.
class TDataModule6 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule6(QObject* parent = nullptr);

    pf::Connection* ADO_DB;

    // Shift queries of one date, shifts 1..4 (4 = overtime).
    pf::Query* Smena1;
    pf::Query* Smena2;
    pf::Query* Smena3;
    pf::Query* Smena4;

    // Catalogue lists.
    pf::Query* Workers;
    pf::Query* Izdel;
    pf::Query* Vid_oper;
    pf::Query* Oper;

    // Operation commands.
    pf::Command* Oper_ins;
    pf::Command* Oper_ed;
    pf::Command* Oper_del;

    // Monthly timesheet queries of shifts 1..3.
    pf::Query* H_Tabel_1;
    pf::Query* H_Tabel_2;
    pf::Query* H_Tabel_3;

    // Statement holders.
    pf::Query* Control;
    pf::Command* DelSmena;
    pf::Command* H_Tabel_ins;
    pf::Command* SQL_exec;

    QString Delim;   // decimal separator of typed numbers, from accounts_dep.ver

    // This client's own name on every session it opens ("tabel <uuid>", made
    // once per data module): the scratch rows it writes carry it, so they
    // outlive a reopened connection and other clients leave them alone.
    const QString SessionName;

    // Runs a count statement naming its count cnt; shows the message and
    // returns true when the count is above 0.
    bool CheckCount(const QString& sql, const QString& message);
    // Reads one whole number through Control; 0 when the query returns no row.
    qint64 readNumber(const QString& sql, const char* field);
    // Replaces the first "," (or else the first ".") by Delim.
    QString FixDelim(const QString& text);

    // A window's own query or command on the one connection, named as the
    // window's handlers and tests find it.
    pf::Query* newQuery(QObject* owner, const char* name, const QString& sql = {});
    pf::Command* newCommand(QObject* owner, const char* name, const QString& sql = {});

    // The shift query of a shift number; any other number gives Smena1.
    pf::Query* shiftQuery(int shift) const;
    // The four shift queries in shift order.
    std::array<pf::Query*, 4> shiftQueries() const { return {Smena1, Smena2, Smena3, Smena4}; }

    // The statements, for windows that build their own copies.
    // What every session of the client sets for itself: day-first dates in the
    // statements' date texts, the shared types of the public schema, no JIT
    // (it costs the per-worker timesheet queries half a second a month), and a
    // bound on every lock wait, so that a command behind a month rebuild or
    // another client's open transaction ends with the "busy" message.
    static QStringList sessionSettings();
    // What a client named `name` runs on every session it opens after those
    // settings: it takes its name as the session's application_name, and the
    // scratch rows of clients that have no session left are removed.
    static QStringList clientSession(const QString& name);
    // The condition that selects this session's own scratch rows (of the
    // table named `alias` in the statement, when given).
    static QString ownScratchRows(const QString& alias = {});
    static QString shiftSql(int shift);
    static QString monthTimesheetSql(int shift);

private:
    // The connection's session was opened anew after it was lost: the
    // journal's shift queries are read again, once the command that met the
    // loss has ended.
    void rereadShiftsAfterReopen();
};

extern TDataModule6* DataModule6;
