#pragma once

#include "db_error.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pf {

class OdbcCursor;

// One database connection reached through the ODBC driver manager. The
// connection string is handed to the driver manager unchanged (one that names
// its data source reaches it as that name with its login).
//
// A statement that fails because the session is gone (the server restarted,
// the network dropped) marks the connection lost; the next statement opens a
// new session first, with the session settings, unless a transaction was open
// on the old one: its statements went with it, so it fails to its end.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& text) { connectionString_ = text; }
    // Statements run on every new session right after it opens: the session
    // settings the application's statements rely on, so that none of them is
    // left to the server's or the role's configuration.
    void setSessionSettings(const QStringList& statements) { sessionSettings_ = statements; }
    const QStringList& sessionSettings() const { return sessionSettings_; }
    const QString& connectionString() const { return connectionString_; }

    void open();   // throws DbError
    void close();
    bool connected() const;

    // Called before each statement: opens a new session in place of a lost
    // one. Throws DbError (of kind ConnectionLost while the server is away,
    // or when a transaction was open on the lost session).
    void ready();
    // Called with the error of each failed statement, which it returns: an
    // error that says the session is gone marks the connection lost.
    const DbError& failed(const DbError& error);
    bool lost() const { return lost_; }
    // Tries at once to open again every lost connection of this thread that
    // holds no open transaction; one the server is still away for stays lost.
    static void restoreLost();

    // Runs one statement without a result; returns the rows it affected.
    int execute(const QString& sql);

    QSqlDatabase database() const;

    // Transactions nest: only the outermost begin/commit reach the server.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // Runs `body` as one transaction and commits it. When the server aborts it
    // for a deadlock or a serialization failure, the whole body runs again
    // after a short random pause, up to `tries` runs in all; then the error
    // propagates. Inside an open transaction the body joins it and the
    // outermost run repeats. The body may run more than once, so it shows
    // nothing to the user and keeps its results in what it assigns.
    static constexpr int kTransactionTries = 4;
    void transact(const std::function<void()>& body, int tries = kTransactionTries);

    // Cursors on this connection's handle, released before it disconnects.
    void registerCursor(OdbcCursor* cursor) { cursors_.push_back(cursor); }
    void unregisterCursor(OdbcCursor* cursor);

signals:
    // A lost session was replaced by a new one.
    void reopened();

private:
    void releaseCursors();
    void reopen();
    bool driverSaysDead() const;
    std::vector<OdbcCursor*> cursors_;
    QString name_;
    QString connectionString_;
    QStringList sessionSettings_;
    int depth_ = 0;
    bool failed_ = false;
    bool lost_ = false;
    DbError lostError_{QString()};
};

// Rolls back unless committed; nested guards join the outer transaction.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}   // namespace pf
