/*
 * Makes and drives a throwaway PostgreSQL cluster. The constructor checks the user and the server
 * programs, makes a temporary folder owned by postgres, runs initdb, and starts the server on a
 * free loopback port; the first failure leaves its reason in whyNot_. It then sets the superuser's
 * password, or makes the client's role, database, schema and role defaults. Every server program
 * goes through run, and psql reaches the server over the Unix socket in the cluster folder.
 */
#include "test_server.h"

#include "kit/core.h"
#include "build_constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {

namespace {

const char* const kBinDir = "/usr/lib/postgresql/15/bin";

// A port nobody listens on just now: the kernel's pick for a socket bound to port 0.
int freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname reads back its pick.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The port is only known to be free at this call; the constructor's three start attempts each
    // take a fresh one.
    close(s);
    return port;
}

QByteArray readSource(const QString& relative)
{
    QFile file(QStringLiteral(TABEL_SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}   // namespace

TestServer::TestServer(Contents contents) : bin_(QString::fromLatin1(kBinDir))
{
    const passwd* postgres = getpwnam("postgres");
    // The cluster has to run as postgres. Under root, run switches to that user through runuser;
    // the postgres user runs the programs as is.
    if (!postgres || (geteuid() != 0 && geteuid() != postgres->pw_uid)) {
        whyNot_ = QStringLiteral("a cluster of the test's own needs root or the postgres user");
        unavailable_ = true;
        return;
    }
    if (!QFileInfo(bin_ + QStringLiteral("/initdb")).isExecutable()) {
        whyNot_ = QStringLiteral("PostgreSQL 15 server programs are not installed");
        unavailable_ = true;
        return;
    }
    char pattern[] = "/tmp/tabel-server.XXXXXX";
    if (!mkdtemp(pattern)) {
        whyNot_ = QStringLiteral("no room for the cluster in /tmp");
        return;
    }
    dir_ = QString::fromLocal8Bit(pattern);
    if (chown(pattern, postgres->pw_uid, postgres->pw_gid) != 0) {
        whyNot_ = QStringLiteral("cannot hand the cluster's folder to postgres");
        return;
    }
    // Local sockets trust every user, so the setup's psql runs need no password, while TCP logins,
    // the client's path, need a SCRAM password. -N skips syncing to disk.
    if (!run(bin_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-N"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")})) {
        whyNot_ = QStringLiteral("initdb failed");
        return;
    }
    // A port from freePort may be taken by the time the server binds, so up to three ports are
    // tried.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = freePort();
        start();
    }
    if (!running_) {
        whyNot_ = QStringLiteral("the test's cluster did not start");
        return;
    }
    // A bare cluster only gets the superuser's password, which TCP logins need under
    // scram-sha-256.
    if (contents == Contents::Bare) {
        if (!psql(QStringLiteral("postgres"), QStringLiteral("postgres"),
                  QByteArray("ALTER ROLE postgres PASSWORD '") + kSuperuserPassword + "';\n", false))
            whyNot_ = QStringLiteral("the superuser's password could not be set");
        return;
    }
    // psql reads the password from the environment that run sets, quotes it with format's %L and
    // runs the result through \gexec, so the password is not in the script text.
    QByteArray role = "\\getenv pw TABEL_TEST_SERVER_PASSWORD\n"
                      "SELECT format('CREATE ROLE sys LOGIN CREATEDB PASSWORD %L', :'pw') \\gexec\n";
    role += QByteArray("CREATE DATABASE ") + kDatabase + " OWNER sys;\n";
    // Once the schema is in, the role's defaults are made other than the
    // client's, as on the shared test server.
    QByteArray defaults;
    for (const char* setting : {"datestyle = 'ISO, MDY'", "search_path = '\"$user\"'", "jit = on"})
        defaults += QByteArray("ALTER ROLE sys IN DATABASE ") + kDatabase + " SET " + setting + ";\n";
    // The three scripts run in order, and the || stops at the first failure. The schema and base
    // rows run as sys in one transaction, so a failure there leaves none of them.
    if (!psql(QStringLiteral("postgres"), QStringLiteral("postgres"), role, false) ||
        !psql(QString::fromLatin1(kDatabase), QStringLiteral("sys"),
              readSource(QStringLiteral("sql/schema.sql")) + '\n' + readSource(QStringLiteral("sql/base.sql")), true) ||
        !psql(QStringLiteral("postgres"), QStringLiteral("postgres"), defaults, false))
        whyNot_ = QStringLiteral("the test database could not be made");
}

TestServer::~TestServer()
{
    // An immediate stop, since the folder is deleted next and nothing of the cluster needs to be
    // kept.
    if (running_)
        pgCtl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
    if (!dir_.isEmpty())
        QDir(dir_).removeRecursively();
}

QString TestServer::serverParam() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

QString TestServer::connectionString() const
{
    // Built by the connection-string function held in serverAccess.
    return serverAccess().connectionString(QString::fromLatin1(kDatabase), serverParam());
}

bool TestServer::stop()
{
    const bool ok = pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    // running_ is cleared only when the stop worked; a failed stop leaves it as it was.
    running_ = running_ && !ok;
    return ok;
}

bool TestServer::start()
{
    // Made for speed: nothing of it needs to survive a crash.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                           "-c full_page_writes=off -c synchronous_commit=off "
                                           "-c shared_buffers=16MB -c max_connections=20")
                                .arg(port_)
                                .arg(dir_);
    running_ = pgCtl(
        {QStringLiteral("-o"), options, QStringLiteral("-l"), dir_ + QStringLiteral("/log"), QStringLiteral("start")});
    return running_;
}

bool TestServer::pgCtl(const QStringList& args)
{
    // -w makes pg_ctl wait up to 30 seconds for the start or stop to finish, so its exit code
    // tells whether the change took effect.
    return run(bin_ + QStringLiteral("/pg_ctl"),
               QStringList{QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-w"),
                           QStringLiteral("-t"), QStringLiteral("30")} +
                   args);
}

bool TestServer::psql(const QString& database, const QString& user, const QByteArray& script, bool oneTransaction)
{
    // -X skips any psqlrc, ON_ERROR_STOP makes the first failing statement end psql with a nonzero
    // code, and -f - reads the script from standard input.
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"),
                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                     QStringLiteral("-h"), dir_,
                     QStringLiteral("-p"), QString::number(port_),
                     QStringLiteral("-U"), user,
                     QStringLiteral("-d"), database,
                     QStringLiteral("-f"), QStringLiteral("-")};
    if (oneTransaction)
        args << QStringLiteral("-1");
    return run(bin_ + QStringLiteral("/psql"), args, script);
}

// Runs a server program as the postgres user, from a folder it may enter.
bool TestServer::run(const QString& program, const QStringList& args, const QByteArray& input, QString* output)
{
    QProcess process;
    process.setWorkingDirectory(QStringLiteral("/"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TABEL_TEST_SERVER_PASSWORD"), QLatin1String(build::kDbPassword));
    // Raises the server's message threshold so notices stay out of the captured output.
    environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                          args);
    else
        process.start(program, args);
    if (!process.waitForStarted(10000))
        return false;
    if (!input.isEmpty())
        process.write(input);
    // Closing standard input ends the script psql reads from -.
    process.closeWriteChannel();
    // A hung program is killed after a minute and counts as a failure.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        fprintf(stderr, "%s failed:\n%s\n", qPrintable(QFileInfo(program).fileName()), qPrintable(text));
        return false;
    }
    return true;
}

}   // namespace kit
