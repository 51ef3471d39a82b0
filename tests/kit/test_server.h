#pragma once

#include <QString>
#include <QStringList>

namespace kit {

// A throwaway PostgreSQL cluster of the test's own, on a free port of
// 127.0.0.1, with the client's role and one database made from the schema and
// base rows, so that a test may stop and start the server under the client.
// Needs root (the cluster runs as the postgres user); ready() says whether it
// could be made, and why not in whyNot(). A bare cluster holds nothing but
// its superuser postgres, who logs in over TCP with kSuperuserPassword: a
// plant's server before it is prepared for the client.
class TestServer {
public:
    static constexpr const char* kDatabase = "tabel";
    static constexpr const char* kSuperuserPassword = "superuser";
    enum class Contents { ClientDatabase, Bare };

    explicit TestServer(Contents contents = Contents::ClientDatabase);
    ~TestServer();   // stops the server and removes its files
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool ready() const { return whyNot_.isEmpty(); }
    const QString& whyNot() const { return whyNot_; }
    // This machine cannot run a cluster of the test's own (not root, no server
    // programs): a test skips rather than fails.
    bool unavailable() const { return unavailable_; }

    int port() const { return port_; }
    // The client's server parameter: the address with the port.
    QString serverParam() const;
    // The connection string of the client's own, to the test database.
    QString connectionString() const;

    bool stop();   // a fast shutdown: sessions are ended, as by a restart
    bool start();
    bool running() const { return running_; }

private:
    bool run(const QString& program, const QStringList& args, const QByteArray& input = {}, QString* output = nullptr);
    bool pgCtl(const QStringList& args);
    bool psql(const QString& database, const QString& user, const QByteArray& script, bool oneTransaction);

    QString bin_;
    QString dir_;
    QString whyNot_;
    int port_ = 0;
    bool running_ = false;
    bool unavailable_ = false;
};

}   // namespace kit
