/*
 * Copies a fixed list of tables from one ODBC database into another. steps() names each table's
 * source, target and typed fields. copyStep counts the source rows and, inside one transaction on
 * the target, deletes the target's rows with a positive id. It then streams the source rows,
 * renders each value as an SQL literal by its field kind and inserts them in batches of 500. The
 * caller gets progress after each batch.
 */
#include "legacy_import.h"

#include "build_constants.h"

#include "platform/db/connection.h"
#include "platform/db/odbc_cursor.h"
#include "platform/db/query.h"
#include "platform/sql/sql_text.h"

namespace legacy {

namespace {

// For example, 1203 source rows go out as three insert statements of 500, 500 and 203 tuples.
constexpr int kBatchRows = 500;   // rows per insert statement

// One Integer field per name, kept in the order given.
QVector<Field> ints(std::initializer_list<const char*> names)
{
    QVector<Field> out;
    for (const char* n : names)
        out.append({QString::fromLatin1(n), Kind::Integer});
    return out;
}

// The literal of one value for the target's column.
QString literal(const QVariant& value, Kind kind)
{
    // A missing or null value becomes NULL, whatever the field's kind.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (kind) {
    case Kind::Integer: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // When the value does not read as a whole number, it is rounded instead; a text "2.5"
        // fails toLongLong, reads 2.5 as a double and becomes 3.
        return ok ? pf::sql::number(n) : pf::sql::number(qint64(qRound64(value.toDouble())));
    }
    case Kind::Float: return pf::sql::number(value.toDouble());
    // Text falls through to the second switch, which formats by the value's own type.
    case Kind::Text: break;
    }
    // The text form the target converts; dates and times in ISO form, which
    // reads the same whatever the server's date style.
    switch (value.typeId()) {
    case QMetaType::QDate: return pf::sql::quote(value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return pf::sql::quote(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case QMetaType::QTime: return pf::sql::quote(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    default: return pf::sql::quote(value.toString());
    }
}

// The plain statement a step reads its source with, understood by any
// database: the step's fields, in order, sorted by id where the step is.
QString readStatement(const Step& step)
{
    // Columns are listed in field order, so copyStep can read each row's values by position.
    QStringList columns;
    for (const Field& f : step.fields)
        columns << f.name;
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + step.source +
        (step.sortedById ? QStringLiteral(" order by id asc") : QString());
}

}   // namespace

const QVector<Step>& steps()
{
    // Built once, on the first call, and shared by every later call.
    static const QVector<Step> all = [] {
        QVector<Field> tabel = ints({"id", "w_id", "month", "year", "smena"});
        // Five leading integer columns plus d1 to d31 give the tabel step 36 fields.
        for (int d = 1; d <= 31; ++d)
            tabel.append({QStringLiteral("d%1").arg(d), Kind::Integer});
        QVector<Step> s;
        s.append({QStringLiteral("H_TABEL"), QStringLiteral("accounts_dep.h_tabel"), true, false, tabel});
        s.append({QStringLiteral("IZDEL"),
                  QStringLiteral("accounts_dep.izdel"),
                  true,
                  false,
                  {{QStringLiteral("id"), Kind::Integer},
                   {QStringLiteral("marka"), Kind::Text},
                   {QStringLiteral("nom"), Kind::Text},
                   {QStringLiteral("massa"), Kind::Float}}});
        s.append({QStringLiteral("NOMENKL"),
                  QStringLiteral("accounts_dep.nomenkl"),
                  false,
                  false,
                  {{QStringLiteral("marka"), Kind::Text}, {QStringLiteral("nom"), Kind::Text}}});
        s.append({QStringLiteral("OPER"),
                  QStringLiteral("accounts_dep.oper"),
                  true,
                  false,
                  {{QStringLiteral("id"), Kind::Integer},
                   {QStringLiteral("vid"), Kind::Integer},
                   {QStringLiteral("naimen"), Kind::Integer},
                   {QStringLiteral("cena"), Kind::Float},
                   {QStringLiteral("i_id"), Kind::Integer}}});
        s.append({QStringLiteral("VID_OPER"),
                  QStringLiteral("accounts_dep.vid_oper"),
                  true,
                  false,
                  {{QStringLiteral("id"), Kind::Integer}, {QStringLiteral("vid"), Kind::Text}}});
        s.append({QStringLiteral("WORKERS"),
                  QStringLiteral("accounts_dep.workers"),
                  true,
                  false,
                  {{QStringLiteral("id"), Kind::Integer},
                   {QStringLiteral("fio"), Kind::Text},
                   {QStringLiteral("addr"), Kind::Text}}});
        // Quantities may be fractional: kol_vo travels as the number it is.
        QVector<Field> journal = ints({"id", "w_id", "i_id", "o_id"});
        journal.append({QStringLiteral("kol_vo"), Kind::Float});
        journal += ints({"brak", "smena"});
        journal.append({QStringLiteral("cena"), Kind::Float});
        journal.append({QStringLiteral("color"), Kind::Integer});
        // These four columns go as text; literal writes any date or time value among them in ISO
        // form.
        for (const char* n : {"ok", "data", "time", "vvod"})
            journal.append({QString::fromLatin1(n), Kind::Text});
        s.append({QStringLiteral("accounts_dep.smena"), QStringLiteral("accounts_dep.smena"), true, true, journal});
        return s;
    }();
    return all;
}

QString sourceConnectionString()
{
    return QStringLiteral("DSN=Tabel;PWD=") + QString::fromLatin1(build::kLegacyPassword) + QLatin1Char(';');
}

QString targetConnectionString()
{
    return QStringLiteral("DSN=Tabel_PgSQL;UID=sys;");
}

// For example, "accounts_dep.izdel: 500 из 1203 записей".
QString progressText(const Step& step, int copied, int total)
{
    return step.source + QStringLiteral(": ") + QString::number(copied) + QStringLiteral(" из ") +
        QString::number(total) + QStringLiteral(" записей");
}

void copyStep(pf::Connection& source, pf::Connection& target, const Step& step, const Progress& progress)
{
    pf::Query count;
    count.setConnection(&source);
    // The count is taken before the copy starts. It only feeds the progress total and never limits
    // how many rows are copied.
    count.setSql(QStringLiteral("select count(*) as n from ") + step.source);
    count.open();
    const int total = count.fieldByName(QStringLiteral("n")).asInteger();
    count.close();

    QStringList columns;
    for (const Field& f : step.fields)
        columns << f.name;
    const QString insert = QStringLiteral("insert into ") + step.target + QStringLiteral(" (") +
        columns.join(QStringLiteral(", ")) + QStringLiteral(") values ");

    // The delete and every insert run inside this transaction, which is committed only after the
    // last batch is sent.
    pf::Transaction transaction(target);
    // Only rows with a positive id are removed; rows whose id is zero, negative or null stay in
    // the target.
    target.execute(QStringLiteral("delete from ") + step.target + QStringLiteral(" where id>0"));

    int copied = 0;
    QStringList batch;
    // Sends the pending tuples as one statement, then reports the rows copied so far against the
    // counted total.
    const auto flush = [&] {
        if (batch.isEmpty())
            return;
        target.execute(insert + batch.join(QStringLiteral(", ")));
        batch.clear();
        if (progress)
            progress(copied, total);
    };
    // The source streams block by block: a large table never sits in memory whole.
    pf::OdbcCursor read(source);
    read.stream(readStatement(step), {}, [&](const QVector<pf::FieldDef>&, const QVector<pf::Row>& block) {
        for (const pf::Row& row : block) {
            QStringList values;
            // Value c lines up with field c because readStatement selects the fields in the same
            // order.
            for (int c = 0; c < step.fields.size(); ++c)
                values << literal(row.value(c), step.fields[c].kind);
            batch << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
            ++copied;
            // The batch is sent as soon as it reaches exactly kBatchRows, so no statement holds
            // more than 500 tuples.
            if (batch.size() == kBatchRows)
                flush();
        }
    });
    // Sends the last, partial batch; flush does nothing when the rows came out to an exact
    // multiple of 500.
    flush();
    // An empty source never triggers a flush, so progress is reported once here with 0 copied.
    if (progress && copied == 0)
        progress(0, total);
    transaction.commit();
}

}   // namespace legacy
