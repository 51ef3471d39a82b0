#include "connection.h"

#include "db_error.h"
#include "odbc_cursor.h"
#include "sql_error.h"

#include <QAtomicInt>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <thread>

namespace pf {

namespace {
QAtomicInt connectionCounter;

// Every connection alive, for restoreLost().
QMutex registryMutex;
std::vector<Connection*>& registry()
{
    static std::vector<Connection*> connections;
    return connections;
}

// What a reopened session waits at most for the server's answer, in seconds,
// so that a server out of reach does not hold the window for minutes.
const char* const kReopenOptions = "SQL_ATTR_LOGIN_TIMEOUT=10";
}   // namespace

Connection::Connection(QObject* parent)
    : QObject(parent), name_(QStringLiteral("pf_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    const QMutexLocker lock(&registryMutex);
    registry().push_back(this);
}

Connection::~Connection()
{
    {
        const QMutexLocker lock(&registryMutex);
        std::erase(registry(), this);
    }
    close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

namespace {

// Qt's ODBC driver hands a string naming DRIVER or SERVER to the driver
// manager as it is, and takes any other for a data source name it prefixes
// with "DSN=". A string that names its data source (DSN=...;UID=...;PWD=...)
// is therefore given to Qt as the name with the login beside it.
void applyConnectionString(QSqlDatabase& db, const QString& text)
{
    QString dsn, uid, pwd;
    bool driverForm = false;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("DRIVER") || key == QLatin1String("SERVER") || key == QLatin1String("FILEDSN"))
            driverForm = true;
        else if (key == QLatin1String("DSN"))
            dsn = value;
        else if (key == QLatin1String("UID"))
            uid = value;
        else if (key == QLatin1String("PWD"))
            pwd = value;
    }
    if (driverForm || dsn.isEmpty()) {
        db.setDatabaseName(text);
        db.setUserName(QString());
        db.setPassword(QString());
        return;
    }
    db.setDatabaseName(dsn);
    db.setUserName(uid);
    db.setPassword(pwd);
}

}   // namespace

void Connection::open()
{
    close();
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    if (!db.isValid())
        throw DbError(QStringLiteral("ODBC driver of the database access layer is not available"));
    applyConnectionString(db, connectionString_);
    if (!db.open()) {
        // Qt frees the driver's handle of a failed open and its SQLSTATE with
        // it; 08001 is what the driver reports for a session it cannot open.
        const DbError error = toDbError(db);
        throw error.sqlState().isEmpty() ? DbError(error.message(), QStringLiteral("08001")) : error;
    }
    depth_ = 0;
    failed_ = false;
    for (const QString& statement : std::as_const(sessionSettings_)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const DbError error = toDbError(query);
            db.close();
            throw error;
        }
    }
    lost_ = false;
}

void Connection::ready()
{
    if (lost_) {
        if (depth_ > 0)
            throw lostError_;
        reopen();
    }
    if (!connected())
        throw DbError(QStringLiteral("Нет подключения к базе данных"));
}

void Connection::reopen()
{
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::database(name_, false).setConnectOptions(QLatin1String(kReopenOptions));
    try {
        open();
    } catch (const DbError& error) {
        close();
        lost_ = true;
        lostError_ =
            error.kind() == DbError::Kind::ConnectionLost ? error : DbError(error.message(), QStringLiteral("08001"));
        throw lostError_;
    }
    emit reopened();
}

const DbError& Connection::failed(const DbError& error)
{
    if (!lost_ && (error.kind() == DbError::Kind::ConnectionLost || driverSaysDead())) {
        lost_ = true;
        // What the rest of an open transaction meets: the error, told as a lost session.
        lostError_ =
            error.kind() == DbError::Kind::ConnectionLost ? error : DbError(error.message(), QStringLiteral("08S01"));
    }
    return error;
}

// The driver's own word on whether the session is gone.
bool Connection::driverSaysDead() const
{
    if (!connected())
        return false;
    const QVariant handle = database().driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(SQLHDBC)))
        return false;
    SQLHDBC dbc = *static_cast<const SQLHDBC*>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc && SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
        dead == SQL_CD_TRUE;
}

void Connection::restoreLost()
{
    std::vector<Connection*> lost;
    {
        const QMutexLocker lock(&registryMutex);
        for (Connection* c : registry())
            if (c->thread() == QThread::currentThread() && c->lost_ && c->depth_ == 0)
                lost.push_back(c);
    }
    for (Connection* c : lost) {
        try {
            c->reopen();
        } catch (const DbError&) {
            // still away: the next statement tries again
        }
    }
}

void Connection::unregisterCursor(OdbcCursor* cursor)
{
    std::erase(cursors_, cursor);
}

void Connection::releaseCursors()
{
    for (OdbcCursor* cursor : cursors_)
        cursor->release();
    cursors_.clear();
}

void Connection::close()
{
    releaseCursors();
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
}

bool Connection::connected() const
{
    return QSqlDatabase::contains(name_) && database().isOpen();
}

int Connection::execute(const QString& sql)
{
    ready();
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw failed(toDbError(query));
    return query.numRowsAffected();
}

void Connection::beginTransaction()
{
    ready();
    if (depth_++ == 0) {
        failed_ = false;
        QSqlDatabase db = database();
        if (!db.transaction()) {
            depth_ = 0;
            throw failed(toDbError(db));
        }
    }
}

void Connection::commit()
{
    if (depth_ == 0)
        return;
    if (--depth_ > 0)
        return;
    QSqlDatabase db = database();
    if (failed_) {
        db.rollback();
        throw DbError(QStringLiteral("Транзакция отменена"));
    }
    if (!db.commit()) {
        const DbError error = failed(toDbError(db));
        db.rollback();
        throw error;
    }
}

void Connection::rollback()
{
    if (depth_ == 0)
        return;
    if (--depth_ > 0) {
        failed_ = true;   // an inner failure dooms the outer transaction
        return;
    }
    if (connected())
        database().rollback();
}

void Connection::transact(const std::function<void()>& body, int tries)
{
    if (inTransaction()) {
        Transaction joined(*this);
        body();
        joined.commit();
        return;
    }
    for (int run = 1;; ++run) {
        try {
            Transaction transaction(*this);
            body();
            transaction.commit();
            return;
        } catch (const DbError& error) {
            if (error.kind() != DbError::Kind::Conflict || run >= tries)
                throw;
        }
        // The other party gets a head start; a random part keeps two clients
        // from meeting again at the same moment.
        const int pause = 10 * run + int(QRandomGenerator::global()->bounded(20 * run));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.beginTransaction();
}

Transaction::~Transaction()
{
    if (!done_)
        connection_.rollback();
}

void Transaction::commit()
{
    done_ = true;
    connection_.commit();
}

}   // namespace pf
