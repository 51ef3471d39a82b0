/*
 * Tests the client's start. The first test checks the connection string built from the
 * command-line parameters against one rebuilt by `expected()`, case by case. The other tests use
 * the `kit::ClientTest` fixture, with its scripted `messages` and `modals` and its
 * `startClient()`, and then inspect the global form pointers. They cover three things: a server or
 * database that cannot be reached ends the start after one box; an error thrown in an event
 * handler ends in one box while the client keeps running; every window is created once with its
 * caption and the client's icon.
 */
#include "kit/kit.h"

#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "journal/average_rate_chooser.h"
#include "build_constants.h"
#include "data/data_module.h"
#include "platform/db/db_error.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

namespace {

// The fixed tail of driver options. `QString::arg` with two arguments fills `%1` with the password
// and `%2` with the port, even though `PORT=%2` comes first in the text. The tail ends without a
// semicolon, which the last check of the next test relies on.
const QString kOptions = QStringLiteral(
    ";PORT=%2;UID=sys;PWD=%1;SSLmode=allow;"
    "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;"
    "UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
    "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;"
    "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;"
    "OptionalErrors=0;XaOpt=1");

QString expected(const QString& database, const QString& server, const QString& port)
{
    return "DRIVER={PostgreSQL UNICODE};DATABASE=" + database + ";SERVER=" + server +
        kOptions.arg(QLatin1String(build::kDbPassword), port);
}

// Parameter 1 is used only when parameter 2 is present and non-empty; otherwise both fall back
// together. A port is split off a plain host or a bracketed IPv6 address, and the brackets are
// dropped. A bare IPv6 address, or a name whose tail after the colon is not a number, stays whole
// with port 5432.
TEST(ConnectionString, FromTheCommandLineOrTheDefault)
{
    const QString defaultServer = QLatin1String(build::kDefaultServer);
    // Each case gives the parameters passed to the client and the database, server and port
    // expected in the result.
    struct Case {
        QStringList params;
        QString database, server, port;
    } cases[] = {
        {{}, "brusk_erp", defaultServer, "5432"},                     // no parameters
        {{"other_db"}, "brusk_erp", defaultServer, "5432"},           // parameter 1 alone is ignored
        {{"other_db", ""}, "brusk_erp", defaultServer, "5432"},       // empty parameter 2 too
        {{"other_db", "10.1.2.3"}, "other_db", "10.1.2.3", "5432"},   // both given
        {{"", "db.plant.local"}, "", "db.plant.local", "5432"},       // empty database name kept
        // A server given with its port reaches that port.
        {{"other_db", "10.1.2.3:5433"}, "other_db", "10.1.2.3", "5433"},
        {{"other_db", "db.plant.local:6000"}, "other_db", "db.plant.local", "6000"},
        {{"other_db", "[fe80::1]:5433"}, "other_db", "fe80::1", "5433"},
        {{"other_db", "fe80::1"}, "other_db", "fe80::1", "5432"},     // an IPv6 address alone is no port
        {{"other_db", "db:plant"}, "other_db", "db:plant", "5432"},   // nor is a name with a colon
    };
    // A failing case prints its parameters joined by '|', so an empty parameter shows as an empty
    // field between bars.
    for (const Case& c : cases)
        EXPECT_EQ(app::connectionString(c.params).toStdString(), expected(c.database, c.server, c.port).toStdString())
            << c.params.join('|').toStdString();
    // A trailing semicolon would be a visible difference even in the no-parameter case, so it is
    // checked on its own.
    EXPECT_FALSE(app::connectionString(QStringList()).endsWith(';'));
}

// Adds nothing to `kit::ClientTest`; its fixture supplies the database, the scripted message and
// modal handlers, and `startClient()`.
class StartupTest : public kit::ClientTest { };

TEST_F(StartupTest, UnreachableServerShowsOneMessageAndEnds)
{
    // The one box expected, with its exact text, caption and icon.
    messages.expect("Подключение к БД отсутсвует!!!", "Ошибка!", pf::MsgIcon::Error);
    // No test server is expected at this loopback address, so the connection attempt fails and
    // `createWindows` returns false.
    EXPECT_FALSE(app::createWindows({"brusk_erp", "127.0.0.9"}));
    EXPECT_EQ(messages.shown().size(), 1u);
    // The failure marks the application as terminated rather than opening the login dialog.
    EXPECT_TRUE(pf::Application::terminated());
    EXPECT_EQ(Form23, nullptr);   // no login dialog
    // The journal window is still built, and its current query is already `Smena1`.
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->CurQuery, DataModule6->Smena1);
    EXPECT_NE(Form135, nullptr);   // the other windows are still created
    // No modal dialog opened during the failed start.
    EXPECT_TRUE(modals.opened().empty());
}

// A database not there yet (made a moment later, say) ends the start the same way.
TEST_F(StartupTest, ADatabaseNotThereYetShowsTheSameMessageAndEnds)
{
    messages.expect("Подключение к БД отсутсвует!!!", "Ошибка!", pf::MsgIcon::Error);
    // A database name with a suffix that was never created, on a reachable server, takes the same
    // path as an unreachable server.
    EXPECT_FALSE(app::createWindows({db->name() + "_later", "127.0.0.1"}));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(pf::Application::terminated());
    EXPECT_EQ(Form23, nullptr);
}

// An error escaping an event handler that is not run through guarded() would
// end the client without a word; it ends that handler with the error box.
TEST_F(StartupTest, AnErrorEscapingAnEventHandlerIsShownAndTheClientGoesOn)
{
    startClient();
    ASSERT_NE(Form23, nullptr);
    messages.expectError("accounts_dep.no_such_table");
    // The throw happens inside a zero-delay timer owned by the login dialog, so it escapes an
    // event handler rather than a command. `processEvents()` runs it. SQLSTATE 42P01 is the
    // standard code for an undefined table.
    QTimer::singleShot(
        0, Form23, [] { throw pf::DbError("ERROR: relation \"accounts_dep.no_such_table\" does not exist", "42P01"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown().size(), 1u);
    // The login dialog stays shown and the application is not terminated after the box.
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_FALSE(pf::Application::terminated());
}

TEST_F(StartupTest, EveryWindowIsCreatedOnceAndTheLoginShows)
{
    startClient();
    ASSERT_NE(Form23, nullptr);
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_TRUE(Form23->caption().startsWith("Авторизация (build: "));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(DataModule6->ADO_DB->connected());
    EXPECT_EQ(Form1->CurQuery, DataModule6->Smena1);
    // During login the main form is the login dialog, not the journal window.
    EXPECT_EQ(pf::Application::mainForm(), Form23);

    // Twenty of the forms with their expected captions; the rest are counted but their captions
    // are not checked.
    const std::pair<const char*, const char*> windows[] = {
        {"Form1", "Табель"},
        {"Form2", "Работники"},
        {"Form3", "Изделия (3)"},
        {"Form4", "Цены (4)"},
        {"Form5", "Список рабочих"},
        {"Form7", "Изделие"},
        {"Form8", "Виды операций (8)"},
        {"Form18", "Отчеты (8)"},
        {"Form19", "Табель по времени"},
        {"Form22", "Норматив"},
        {"Form24", "Хоз. работы/среднесдельная (24)"},
        {"Form25", "Хоз. работы (25)"},
        {"Form26", "Номенклатура (26)"},
        {"Form27", "Табель сделка (27)"},
        {"Form29", "Ведение групп (29)"},
        {"Form31", "Табель по номенклатурным группам (31)"},
        {"Form30", "Общий табель ЗП (30)"},
        {"Form132", "Ввод данных (132)"},
        {"Form134", "Выбор операции (134)"},
        {"Form135", "Среднесдельная (135)"},
    };
    // Collects the object names of top-level `pf::Form` windows only, so other top-level widgets
    // are not counted.
    QStringList seen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<pf::Form*>(w))
            seen << f->objectName();
    for (const auto& [name, caption] : windows) {
        // A name that appears twice means a window was created twice; one that is missing counts
        // zero.
        EXPECT_EQ(seen.count(name), 1) << name;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                EXPECT_EQ(w->windowTitle().toStdString(), caption);
    }
    // Thirty forms in all, ten more than the caption table names.
    EXPECT_EQ(seen.size(), 30);
}

// Every window shows the client's own icon (the resource "Icon_1"), not
// the desktop's blank one.
TEST_F(StartupTest, EveryWindowShowsTheClientsIcon)
{
    startClient();
    ASSERT_NE(Form23, nullptr);
    // Compared as a pixmap holds it, with the colours premultiplied by their alpha.
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    // The reference icon is read from the Qt resource; the next check stops the test if it cannot
    // be loaded.
    const QImage drawn = QImage(":/Icon_1/tabel-32.png").convertToFormat(premultiplied);
    ASSERT_FALSE(drawn.isNull());
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<pf::Form*>(w)) {
            ++windows;
            // The icon is drawn at 32×32, the size of the reference image, before the two are
            // compared.
            EXPECT_EQ(f->windowIcon().pixmap(32, 32).toImage().convertToFormat(premultiplied), drawn)
                << f->objectName().toStdString();
        }
    // The same thirty forms as in the window-creation test, so every one of them has the icon
    // checked.
    EXPECT_EQ(windows, 30);
}

}   // namespace
