/*
 * Owns the one database connection ADO_DB and the shared queries and commands built on it, each
 * named and parented to the data module. The session statements set date style, search path, JIT
 * and lock timeout, and give the session a unique application name. They also clear scratch rows
 * of sessions that are no longer connected. The four shift queries and three monthly timesheet
 * queries come from SQL generators, and the shift queries are reread whenever the connection
 * reports a reopen. readNumber and CheckCount share Control and close it before and after each
 * use.
 */
#include "data_module.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"

#include <QUuid>

TDataModule6* DataModule6 = nullptr;

namespace {

// Month total of the day cells: (coalesce(d1,0)+...+coalesce(d31,0)).
QString monthTotal()
{
    // coalesce counts an empty day as 0, so a month with only d3 = 8 and d4 = 4 totals 12.
    QStringList terms;
    for (int d = 1; d <= 31; ++d)
        terms << QStringLiteral("coalesce(d%1,0)").arg(d);
    return QLatin1Char('(') + terms.join(QLatin1Char('+')) + QLatin1Char(')');
}

// The contractors under each key a journal row may name them by: their id,
// and their code where it differs from the id.
QString workerKeys()
{
    // The second select keeps only contractors whose code differs from their id. A contractor
    // therefore appears once when the two keys match and twice otherwise.
    return QStringLiteral("(select p.id w_key, p.s_caption from cmn_contractor.person p union all "
                          "select p.s_code::t_id, p.s_caption from cmn_contractor.person p where p.s_code::t_id<>p.id)");
}

pf::Query* makeQuery(QObject* owner, pf::Connection* db, const char* name, const QString& sql = {})
{
    auto* q = new pf::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setConnection(db);
    // An empty text leaves the SQL unset, for callers that set it later.
    if (!sql.isEmpty())
        q->setSql(sql);
    return q;
}

pf::Command* makeCommand(QObject* owner, pf::Connection* db, const char* name, const QString& sql = {})
{
    auto* c = new pf::Command(owner);
    c->setObjectName(QString::fromLatin1(name));
    c->setConnection(db);
    if (!sql.isEmpty())
        c->setCommandText(sql);
    return c;
}

}   // namespace

// Each row carries its version (xmin), so that a change of it can be refused
// when someone else changed the row since it was read. A position's worker
// is the contractor of its w_id or the one whose code it is; the contractors
// are listed once under both keys (once when they are equal), so the server
// joins them as a table instead of looking each position's worker up by
// either key.
QString TDataModule6::shiftSql(int shift)
{
    // Any shift other than 2, 3 or 4 gets the shift 1 query, which hard-codes smena=1 and also
    // sorts by product, operation kind, name and colour. So a shift of 0 or 5 reads shift 1.
    if (shift != 2 && shift != 3 && shift != 4)
        return QStringLiteral(
            "select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id,  smena.cena,"
            "person.s_caption fio, izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN "
            "'Готовая продукция' ELSE 'Заготовки' END)) as nmn, oper.naimen,  smena.brak, "
            "smena.kol_vo::numeric, round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, "
            "color,time, smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, "
            "smena.id_gds_use, smena.id_cons_use, smena.xmin::text as xmin\n"
            "from ") + workerKeys() + QStringLiteral(" person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
            "accounts_dep.vid_oper\n"
            "where smena.i_id=izdel.id and smena.o_id=oper.id and person.w_key=w_id and  "
            "oper.vid=vid_oper.id and smena.smena=1 and smena.data=:data and ok!=:ok order by  fio, "
            "izdel.marka, vid_oper.vid, oper.naimen, color");
    // For shifts 2 to 4 the number replaces %1. Both texts take :data for the day and :ok, and
    // leave out rows whose ok equals it.
    return (QStringLiteral(
               "select smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id,  smena.cena, s_caption fio, "
               "izdel.marka, vid_oper.vid, (SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE "
               "'Заготовки' END)) as nmn, oper.naimen, smena.kol_vo::numeric, smena.brak,  "
               "round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, smena.id, "
               "color,time,smena.ok,vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, "
               "smena.id_gds_use, smena.id_cons_use, smena.xmin::text as xmin\n"
               "from ") + workerKeys() + QStringLiteral(" person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
               "accounts_dep.vid_oper\n"
               "where smena.i_id=izdel.id and smena.o_id=oper.id and person.w_key=w_id and  "
               "oper.vid=vid_oper.id and smena.smena=%1 and smena.data=:data and ok<>:ok order by fio"))
        .arg(shift);
}

// A worker's money of the month is his positions of every shift; it is
// summed per worker first, so that the month's positions are not sorted
// together with the wide timesheet rows.
QString TDataModule6::monthTimesheetSql(int shift)
{
    // The month total is used three times: as the hours, as the divisor of the average price, and
    // in the zero test that keeps the average at 0 instead of dividing by zero. Timesheet rows
    // whose worker has no positions between :date1 and :date2 drop out through the join with m.
    const QString s = monthTotal();
    return QStringLiteral("select person.s_caption fio, ") + s + QStringLiteral(" as summ, ") +
        QStringLiteral("case when ") + s + QStringLiteral("=0 then 0 else\n(sum(m.money)/") + s +
        QStringLiteral(") end ::numeric(10,2) as average_price, sum(m.money)::numeric(10,2) as "
                       "cena_all, h_tabel.* from accounts_dep.h_tabel, cmn_contractor.person, "
                       "(select s.w_id, sum((s.kol_vo-s.brak)*s.cena) money from accounts_dep.smena s where "
                       "s.data >=:date1 and s.data <:date2 group by s.w_id) m "
                       "where h_tabel.w_id=person.s_code::integer and h_tabel.smena=") +
        QString::number(shift) +
        QStringLiteral(" and month=:mnth and m.w_id = h_tabel.w_id and h_tabel.year=:yea "
                       "group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,"
                       "h_tabel.smena,h_tabel.id order by fio");
}

QStringList TDataModule6::sessionSettings()
{
    // DMY makes the server read ambiguous input dates day first. lock_timeout makes a statement
    // fail after waiting 5 seconds for a lock.
    return {QStringLiteral("SET DateStyle = 'ISO, DMY'"), QStringLiteral("SET search_path = public"),
            QStringLiteral("SET jit = off"), QStringLiteral("SET lock_timeout = '5s'")};
}

QStringList TDataModule6::clientSession(const QString& name)
{
    // The session takes the module's unique name as its application_name, which ownScratchRows and
    // the cleanup below compare against.
    QStringList statements{QStringLiteral("SET application_name = ") + pf::sql::quote(name)};
    // Scratch rows whose session name starts with 'tabel ' are deleted when no connected session
    // has that application name. Rows left by ended sessions go when a new session starts, and
    // rows of live sessions stay.
    for (const char* table : {"painting_temp", "person_temp"})
        statements << QStringLiteral(
                          "delete from accounts_dep.%1 t where t.client_session like 'tabel %' and not exists "
                          "(select 1 from pg_stat_activity a where a.application_name = t.client_session)")
                          .arg(QLatin1String(table));
    return statements;
}

QString TDataModule6::ownScratchRows(const QString& alias)
{
    // With alias "t" this gives t.client_session=current_setting('application_name'); with an
    // empty alias the column is unqualified.
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) +
        QStringLiteral("client_session=current_setting('application_name')");
}

TDataModule6::TDataModule6(QObject* parent)
    : QObject(parent), SessionName(QStringLiteral("tabel ") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("DataModule6"));
    ADO_DB = new pf::Connection(this);
    ADO_DB->setObjectName(QStringLiteral("ADO_DB"));
    ADO_DB->setSessionSettings(sessionSettings() + clientSession(SessionName));
    // The connection is queued, so the reread runs from the event loop after the signal's emitter
    // has returned, not inside it.
    connect(
        ADO_DB, &pf::Connection::reopened, this, [this] { rereadShiftsAfterReopen(); }, Qt::QueuedConnection);

    Smena1 = makeQuery(this, ADO_DB, "Smena1", shiftSql(1));
    Smena2 = makeQuery(this, ADO_DB, "Smena2", shiftSql(2));
    Smena3 = makeQuery(this, ADO_DB, "Smena3", shiftSql(3));
    Smena4 = makeQuery(this, ADO_DB, "Smena4", shiftSql(4));
    // Every shift query starts on today's date with 'ta' as its :ok value.
    for (pf::Query* q : shiftQueries()) {
        q->paramByName(QStringLiteral("data")).setDate(pf::Application::today());
        q->paramByName(QStringLiteral("ok")).setText(QStringLiteral("ta"));
    }

    Workers = makeQuery(this, ADO_DB, "Workers", QStringLiteral("select * from accounts_dep.person order by fio"));
    Izdel = makeQuery(this, ADO_DB, "Izdel", QStringLiteral("select *  from accounts_dep.IZDEL order by marka"));
    Vid_oper = makeQuery(this, ADO_DB, "Vid_oper", QStringLiteral("select * from accounts_dep.VID_OPER order by vid"));
    Oper = makeQuery(
        this, ADO_DB, "Oper",
        QStringLiteral(
            "select izdel.MARKA, vid_oper.VID, oper.NAIMEN, i.s_caption  , (SELECT (CASE naimen WHEN 0 THEN "
            "'Готовая продукция' ELSE 'Заготовки' END)) as nmn, count(o_id) norma, min(price)::numeric cena, "
            "oper.id, oper.i_id, oper.VID as oper_vid  from accounts_dep.norm,accounts_dep.OPER,accounts_dep.IZDEL,"
            "accounts_dep.VID_OPER, cmn_classifier.item i where OPER.i_id=IZDEL.id and norm.o_id=oper.id and "
            "oper.vid=vid_oper.id and i.id =izdel.id_class_item group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, "
            "oper.id, oper.i_id, oper.VID, i.s_caption   order by izdel.marka, vid_oper.vid, oper.naimen"));

    Oper_ins = makeCommand(this, ADO_DB, "Oper_ins",
                           QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)\n"
                                          "values (:oper_vid, :naimen, :i_id, :cena_new)"));
    Oper_ed = makeCommand(this, ADO_DB, "Oper_ed",
                          QStringLiteral("update accounts_dep.oper set vid=:oper_vid, naimen=:naimen,  i_id=:i_id, "
                                         "cena_new=:cena_new where id=:id"));
    Oper_del = makeCommand(this, ADO_DB, "Oper_del", QStringLiteral("delete from accounts_dep.oper where id=:id"));

    H_Tabel_1 = makeQuery(this, ADO_DB, "H_Tabel_1", monthTimesheetSql(1));
    H_Tabel_2 = makeQuery(this, ADO_DB, "H_Tabel_2", monthTimesheetSql(2));
    H_Tabel_3 = makeQuery(this, ADO_DB, "H_Tabel_3", monthTimesheetSql(3));

    // These start without SQL; callers set the text before each use.
    Control = makeQuery(this, ADO_DB, "Control");
    DelSmena = makeCommand(this, ADO_DB, "DelSmena");
    H_Tabel_ins = makeCommand(this, ADO_DB, "H_Tabel_ins");
    SQL_exec = makeCommand(this, ADO_DB, "SQL_exec");
}

void TDataModule6::rereadShiftsAfterReopen()
{
    const pf::WindowReaction reaction;   // part of the command that met the loss
    pf::guarded([this] {
        // An open query is refreshed in place, and a closed one is opened.
        for (pf::Query* q : shiftQueries())
            q->active() ? q->refresh() : q->open();
    });
}

pf::Query* TDataModule6::newQuery(QObject* owner, const char* name, const QString& sql)
{
    return makeQuery(owner, ADO_DB, name, sql);
}

pf::Command* TDataModule6::newCommand(QObject* owner, const char* name, const QString& sql)
{
    return makeCommand(owner, ADO_DB, name, sql);
}

pf::Query* TDataModule6::shiftQuery(int shift) const
{
    // Follows shiftSql: any value other than 2, 3 or 4 means shift 1.
    switch (shift) {
    case 2: return Smena2;
    case 3: return Smena3;
    case 4: return Smena4;
    default: return Smena1;
    }
}

qint64 TDataModule6::readNumber(const QString& sql, const char* field)
{
    // Control is shared with CheckCount, so it is closed and its text replaced each time. An empty
    // result gives 0.
    Control->close();
    Control->sql().clear();
    Control->sql().append(sql);
    Control->open();
    const qint64 value = Control->isEmpty() ? 0 : Control->fieldByName(QLatin1String(field)).asLargeInt();
    Control->close();
    return value;
}

bool TDataModule6::CheckCount(const QString& sql, const QString& message)
{
    Control->close();
    Control->sql().clear();
    Control->sql().append(sql);
    Control->open();
    // The SQL must return a cnt column. A count above zero shows the message and returns true, so
    // the caller can stop.
    const bool found = Control->fieldByName(QStringLiteral("cnt")).asInteger() > 0;
    Control->close();
    if (found)
        pf::showError(message);
    return found;
}

QString TDataModule6::FixDelim(const QString& text)
{
    // Only the first comma, or failing that the first point, is replaced: "3,75" becomes "3.75".
    // Text with neither comes back unchanged.
    int at = text.indexOf(QLatin1Char(','));
    if (at < 0)
        at = text.indexOf(QLatin1Char('.'));
    if (at < 0)
        return text;
    // An empty Delim defaults to a point, and that value stays in Delim for later calls.
    if (Delim.isEmpty())
        Delim = QStringLiteral(".");
    QString out = text;
    out.replace(at, 1, Delim);
    return out;
}
