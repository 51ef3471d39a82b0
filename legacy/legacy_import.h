#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace pf {
class Connection;
}

// The hidden "Импорт": copies the tables of an older timesheet database into
// the accounts_dep tables of the database behind the ODBC data source
// "Tabel_PgSQL", replacing their rows with an id above 0.
namespace legacy {

enum class Kind { Integer, Float, Text };

struct Field {
    QString name;
    Kind kind;
};

// One table copied: from a source table to a target table, field by field.
struct Step {
    QString source;   // as the progress text names it
    QString target;
    bool sortedById;   // false: copied in the order stored
    bool fromClient;   // read through the client's own connection
    QVector<Field> fields;
};

// The seven steps, in order.
const QVector<Step>& steps();

// Connection strings of the older database and of the target.
QString sourceConnectionString();
QString targetConnectionString();

// Progress of a step: rows copied so far and the source's row count.
using Progress = std::function<void(int copied, int total)>;

// Replaces the target's rows with id > 0 by the source's rows in one
// transaction on the target: an error leaves the target as it was. The
// source is read as it streams; rows travel in batches of several rows per
// statement.
void copyStep(pf::Connection& source, pf::Connection& target, const Step& step, const Progress& progress);

// "H_TABEL: 5 из 120 записей".
QString progressText(const Step& step, int copied, int total);

}   // namespace legacy
