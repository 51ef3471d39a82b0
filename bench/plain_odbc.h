/*
 * Runs the benchmark's statements through raw_odbc_fetch on an ODBC session of its own, so their
 * times can be set beside the data sets' fetch of the same text. The constructor connects and runs
 * each session setting in turn, throwing pf::DbError on the first failure. fetch turns a Stmt's
 * named parameters into the prefixed strings raw_odbc_fetch parses and returns its row count. The
 * object owns the connection and closes it when destroyed, which is why copying is deleted.
 */
#pragma once

#include "plant.h"
#include "raw_odbc_fetch.h"

#include "platform/db/db_error.h"
#include "platform/db/params.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace bench {

// The same statements through a plain ODBC block fetch (raw_odbc_fetch.c),
// on a session of its own with the client's session settings.
class PlainOdbc {
public:
    PlainOdbc(const QString& connection, const QStringList& settings)
    {
        char error[1024] = {};
        db_ = raw_odbc_connect(connection.toUtf8().constData(), error, sizeof error);
        if (!db_)
            throw pf::DbError(QString::fromUtf8(error));
        for (const QString& statement : settings)
            if (raw_odbc_exec(db_, statement.toUtf8().constData()) != 0)
                throw pf::DbError(QString::fromUtf8(raw_odbc_error(db_)));
    }
    ~PlainOdbc() { raw_odbc_close(db_); }
    PlainOdbc(const PlainOdbc&) = delete;
    PlainOdbc& operator=(const PlainOdbc&) = delete;

    // Fetches every row of the statement with its parameters in the order
    // they stand; returns the rows.
    long fetch(const Stmt& s)
    {
        QStringList names;
        // names receives the parameter names in the order they stand in the text; each is matched
        // case-insensitively against s.params.
        const QByteArray sql = pf::Statement::positional(s.sql, &names).toUtf8();
        std::vector<QByteArray> values;
        for (const QString& name : std::as_const(names)) {
            const auto it = std::find_if(s.params.begin(), s.params.end(), [&](const pf::Param& p) {
                return p.name().compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == s.params.end())
                throw pf::DbError(QStringLiteral("Параметр '%1' не найден").arg(name));
            // Each value gets the prefix raw_odbc_fetch reads: a date without its time, an integer
            // as text, a float with 17 significant digits so the double comes back unchanged,
            // anything else as text.
            switch (it->type()) {
            case pf::ParamType::DateTime:
                values.push_back("date:" + it->value().toDate().toString(Qt::ISODate).toUtf8());
                break;
            case pf::ParamType::Integer: values.push_back("int:" + it->value().toString().toUtf8()); break;
            case pf::ParamType::Float:
                values.push_back("real:" + QByteArray::number(it->value().toDouble(), 'g', 17));
                break;
            default: values.push_back("text:" + it->value().toString().toUtf8());
            }
        }
        // ptrs point into values, which must stay alive until raw_odbc_fetch returns.
        std::vector<const char*> ptrs;
        for (const QByteArray& v : values)
            ptrs.push_back(v.constData());
        double checksum = 0;
        const long rows = raw_odbc_fetch(db_, sql.constData(), ptrs.data(), int(ptrs.size()), &checksum);
        if (rows < 0)
            throw pf::DbError(QString::fromUtf8(raw_odbc_error(db_)));
        sink_ += checksum;
        return rows;
    }

private:
    RawOdbc* db_ = nullptr;
    double sink_ = 0;
};

}   // namespace bench
