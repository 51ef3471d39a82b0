#include "kit/core.h"

#include "build_constants.h"
#include "platform/db/db_error.h"
#include "platform/ui/application.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcess>
#include <unistd.h>

namespace kit {

namespace {

// Numbers the databases made by this process; fetchAndAddRelaxed hands out 0, 1, 2 and so on, so
// two TestDatabase objects never share a name.
QAtomicInt databaseCounter;

// A plain ODBC connection as the platform layer opens it.
QString plainConnectionString(const QString& database, const QString& server)
{
    QString host = server;
    QString port = QStringLiteral("5432");
    if (const qsizetype colon = server.lastIndexOf(QLatin1Char(':')); colon > 0) {
        host = server.left(colon);
        port = server.mid(colon + 1);
    }
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=%1;SERVER=%2;PORT=%3;UID=sys;PWD=%4;SSLmode=allow;")
        .arg(database, host, port, QLatin1String(build::kDbPassword));
}

// The server's maintenance database, reached the way the client connects.
pf::Connection& adminConnection()
{
    // Built and opened on first use and then shared by every TestDatabase; it is never deleted, so
    // it stays open until the process ends. It goes through serverAccess(), so a connection-string
    // function installed before the first test database is the one used here.
    static pf::Connection* admin = [] {
        auto* c = new pf::Connection();
        c->setConnectionString(serverAccess().connectionString(QStringLiteral("postgres"), QLatin1String(kTestServer)));
        c->open();
        return c;
    }();
    return *admin;
}

}   // namespace

ServerAccess& serverAccess()
{
    // Defaults to the plain ODBC string and three session settings; callers may replace either
    // before the first connection opens.
    static ServerAccess access{plainConnectionString,
                               {QStringLiteral("SET DateStyle = 'ISO, DMY'"), QStringLiteral("SET search_path = public"),
                                QStringLiteral("SET jit = off")}};
    return access;
}

// The name combines the process id and the counter, for example "tabel_t4321_2" for this process's
// third database, so concurrent test programs do not collide.
TestDatabase::TestDatabase()
    : name_(QStringLiteral("tabel_t%1_%2").arg(getpid()).arg(databaseCounter.fetchAndAddRelaxed(1)))
{
    // Drops a leftover database with the same name from an earlier process that had the same pid,
    // before creating the copy of tabel_template.
    adminConnection().execute(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    adminConnection().execute(QStringLiteral("create database %1 template tabel_template").arg(name_));
    // A plant's server may give the client's role any session defaults: each
    // test database gives month-first dates, no public schema and JIT, which
    // the client's own session settings must override.
    for (const char* setting : {"datestyle = 'ISO, MDY'", "search_path = '\"$user\"'", "jit = on"})
        adminConnection().execute(
            QStringLiteral("alter role current_user in database %1 set %2").arg(name_, QLatin1String(setting)));
    // The tests' own statements are written as the client's are.
    connection_.setSessionSettings(serverAccess().sessionSettings);
    // The session settings are set before open(), so they apply to this connection from its first
    // statement.
    connection_.setConnectionString(connectionString());
    connection_.open();
}

// No database is created here. A non-empty attachedTo_ is what later keeps the destructor from
// dropping it.
TestDatabase::TestDatabase(const QString& name, const QString& connectionString)
    : name_(name), attachedTo_(connectionString)
{
    connection_.setSessionSettings(serverAccess().sessionSettings);
    connection_.setConnectionString(connectionString);
    connection_.open();
}

TestDatabase::~TestDatabase()
{
    // This object's own session is closed first, so the plain drop below is not waiting on it.
    connection_.close();
    if (!attachedTo_.isEmpty())
        return;
    // A plain drop waits for closing sessions and stops autovacuum, which a
    // forced drop may not signal; force is the fallback for a leaked session.
    try {
        adminConnection().execute(QStringLiteral("drop database if exists %1").arg(name_));
    } catch (const pf::DbError&) {
        try {
            adminConnection().execute(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
        } catch (const pf::DbError& e) {
            // A destructor must not throw, so a failed forced drop is reported as a test failure
            // and the database is left behind.
            ADD_FAILURE() << "cannot drop " << name_.toStdString() << ": " << e.what();
        }
    }
}

QString TestDatabase::connectionString() const
{
    if (!attachedTo_.isEmpty())
        return attachedTo_;
    // An owned database is reached through whatever connection-string function serverAccess()
    // holds at the time of the call.
    return serverAccess().connectionString(name_, QLatin1String(kTestServer));
}

void TestDatabase::exec(const QString& sql)
{
    connection_.execute(sql);
}

QVariant TestDatabase::scalar(const QString& sql)
{
    pf::Query q;
    q.setConnection(&connection_);
    q.setSql(sql);
    q.open();
    // An empty result gives an invalid QVariant, so count() reads that as 0.
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

int TestDatabase::count(const QString& fromWhere)
{
    // fromWhere is appended verbatim, so "accounts_dep.smena where w_id = 5" becomes "select
    // count(*) from accounts_dep.smena where w_id = 5".
    return scalar(QStringLiteral("select count(*) from ") + fromWhere).toInt();
}

std::vector<std::string> TestDatabase::rows(const QString& sql, const std::function<void(pf::Query&)>& bind)
{
    pf::Query q;
    q.setConnection(&connection_);
    q.setSql(sql);
    // Parameters have to be bound before open() runs the statement.
    if (bind)
        bind(q);
    q.open();
    QStringList names;
    for (int c = 0; c < q.fieldCount(); ++c)
        names << q.fieldDef(c).name;
    // The header line is always first, so an empty result still returns one element. For columns
    // id and fio with one row (1, null), the result is {"id | fio", "1 | NULL"}.
    std::vector<std::string> out{names.join(QStringLiteral(" | ")).toStdString()};
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c) {
            const QVariant v = q.value(r, c);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out.push_back(cells.join(QStringLiteral(" | ")).toStdString());
    }
    return out;
}

pf::MsgResult ScriptedMessages::show(const QString& text, const QString& caption, pf::MsgIcon icon,
                                     pf::MsgButtons buttons)
{
    // Every box is recorded, expected or not, so shown() reflects everything the code displayed.
    shown_.push_back({text, caption, icon, buttons});
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected message box \"" << text.toStdString() << "\" (" << caption.toStdString() << ")";
        // An unexpected box gets No for YesNo and Ok otherwise.
        return buttons == pf::MsgButtons::YesNo ? pf::MsgResult::No : pf::MsgResult::Ok;
    }
    // Copied before pop_front, since popping destroys the front element, including its whileShown
    // action.
    const Expected e = expected_.front();
    expected_.pop_front();
    if (e.fragment)
        EXPECT_TRUE(text.contains(e.text)) << text.toStdString() << " lacks " << e.text.toStdString();
    else
        EXPECT_EQ(e.text.toStdString(), text.toStdString());
    // The caption is compared exactly in every case; only the text can be matched by fragment.
    EXPECT_EQ(e.caption.toStdString(), caption.toStdString());
    if (e.checkIcon)
        EXPECT_EQ(static_cast<int>(e.icon), static_cast<int>(icon)) << "icon of \"" << text.toStdString() << "\"";
    // The action runs while the box is still open, before the answer goes back to the caller.
    if (e.whileShown)
        e.whileShown();
    return e.answer;
}

void ScriptedMessages::expect(const QString& text, const QString& caption, pf::MsgResult answer)
{
    // This overload leaves checkIcon false, so whatever icon is shown is accepted.
    expected_.push_back({text, caption, answer, pf::MsgIcon::None, false, false});
}

void ScriptedMessages::expect(const QString& text, const QString& caption, pf::MsgIcon icon, pf::MsgResult answer)
{
    expected_.push_back({text, caption, answer, icon, true, false});
}

void ScriptedMessages::expectError(const QString& fragment)
{
    // Error boxes are expected with the fixed error caption and Error icon, matched by fragment
    // and answered Ok.
    expected_.push_back({fragment, QStringLiteral("Ошибка"), pf::MsgResult::Ok, pf::MsgIcon::Error, true, true});
}

void ScriptedMessages::whileShown(std::function<void()> action)
{
    if (expected_.empty())
        ADD_FAILURE() << "whileShown without an expected message";
    else
        expected_.back().whileShown = std::move(action);
}

void ScriptedMessages::verifyDone()
{
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected message box not shown: \"" << e.text.toStdString() << "\"";
    // Cleared after reporting, so a second verifyDone does not report the same boxes again.
    expected_.clear();
}

void ScriptedMessages::clear()
{
    expected_.clear();
    shown_.clear();
}

QString ScriptedFileDialogs::saveFileName(const QString& caption, const QString& proposed, const QString& filter)
{
    asked_.push_back({caption, proposed, filter});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << caption.toStdString() << "\" (" << proposed.toStdString()
                      << ")";
        // An unexpected dialog returns an empty path, which the caller sees as a cancelled dialog.
        return {};
    }
    const QString path = answers_.front();
    answers_.pop_front();
    return path;
}

void ScriptedFileDialogs::answer(const QString& path)
{
    answers_.push_back(path);
}

void ScriptedFileDialogs::verifyDone()
{
    for (const QString& path : answers_)
        ADD_FAILURE() << "expected file dialog not shown, its answer: " << path.toStdString();
    answers_.clear();
}

pf::ModalResult ModalScript::run(pf::Form& form)
{
    // The name is recorded before the lookup, so opened() also lists unexpected windows.
    opened_.push_back(form.objectName());
    const auto it = handlers_.find(form.objectName());
    if (it == handlers_.end()) {
        ADD_FAILURE() << "unexpected modal window " << form.objectName().toStdString() << " \""
                      << form.caption().toStdString() << "\"";
        // Unexpected windows are cancelled, after the failure is recorded.
        return pf::ModalResult::Cancel;
    }
    // A copy is taken because a handler may call on() for its own form, which replaces the map
    // entry, and that std::function would otherwise be destroyed while it is still running.
    const Handler handler = it->second;   // a handler may replace itself
    return handler(form);
}

void UiTest::SetUp()
{
    // Clears a terminated flag left behind by an earlier test before the new test starts.
    pf::Application::resetTerminated();
    pf::setMessageService(&messages);
    pf::setFileDialogService(&files);
    pf::setModalDriver([this](pf::Form& form) { return modals.run(form); });
}

void UiTest::TearDown()
{
    // Leftover expectations are checked while the services are still installed, and the services
    // are then removed in the reverse of their SetUp order.
    messages.verifyDone();
    files.verifyDone();
    pf::setModalDriver({});
    pf::setFileDialogService(nullptr);
    pf::setMessageService(nullptr);
    // A null QDate undoes any today's date a test has pinned.
    pf::Application::setToday(QDate());
    pf::Application::resetTerminated();
}

Finished runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& environment,
                    int timeoutMs)
{
    QProcess process;
    // An empty environment leaves the child with the inherited one.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Finished finished;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        // On timeout the process is killed and an empty Finished is returned: exitCode -1 and no
        // output.
        return finished;
    }
    finished.output = QString::fromLocal8Bit(process.readAll());
    // A crashed program keeps exitCode -1 but still returns the output it produced.
    if (process.exitStatus() == QProcess::NormalExit)
        finished.exitCode = process.exitCode();
    return finished;
}

int runTests(int argc, char** argv, const std::function<void()>& configure)
{
    // Runs headless unless the environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::GuardedApplication application(argc, argv);   // as the client runs its handlers
    pf::Application::ensureUtf8Text();                // after Qt, which sets the locale from the environment
    // Otherwise closing a test's last form could quit the application in the middle of the run.
    application.setQuitOnLastWindowClosed(false);
    pf::Application::installRussian();
    // configure runs after the application and its language setup, and before Google Test parses
    // the arguments.
    if (configure)
        configure();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}   // namespace kit
