/*
 * Builds the client's ODBC connection string and runs its whole life. createWindows stores the
 * command-line parameters, sets the application icon, and creates each global window object in a
 * fixed order before opening the login dialog. run wraps that and the Qt event loop in exception
 * handlers. destroyWindows then deletes the globals in the reverse order and nulls them.
 * commandLineParams returns what createWindows stored, so it is empty until run has been called.
 */
#include "startup.h"

#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "build_constants.h"
#include "catalogues/nomenclature_group_dialog.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/norm_window.h"
#include "catalogues/operation_kind_dialog.h"
#include "catalogues/operation_kind_list.h"
#include "catalogues/price_dialog.h"
#include "catalogues/price_list.h"
#include "catalogues/product_dialog.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_dialog.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/hours_dialog.h"
#include "journal/average_rate_chooser.h"
#include "journal/distribution_window.h"
#include "journal/operation_chooser.h"
#include "journal/shift_position_dialog.h"
#include "reports/month_timesheet_report.h"
#include "reports/product_detail_report.h"
#include "reports/product_summary_report.h"
#include "reports/summary_reports_window.h"
#include "reports/worker_detail_report.h"
#include "reports/worker_summary_report.h"
#include "timesheets/nomenclature_timesheet_window.h"
#include "timesheets/payroll_timesheet_window.h"
#include "timesheets/piecework_timesheet_window.h"
#include "timesheets/shift_timesheet_window.h"
#include "utility/utility_entry_dialog.h"
#include "utility/utility_journal_window.h"

#include "platform/ui/application.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QRegularExpression>

namespace app {

namespace {

// Filled by createWindows and read back through commandLineParams; it stays empty before start-up.
QStringList startParams;

// Options of the ODBC driver, in the order the driver is given them.
const char* const kDriverOptions =
    "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;Fetch=100;"
    "UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;"
    "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
    "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;"
    "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;D6=-101;"
    "OptionalErrors=0;XaOpt=1";

// The resource "Icon_1" in every size drawn: the application's icon, which
// each window and message box takes unless it sets one of its own.
void setWindowIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/Icon_1/tabel-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// Assigns a new default-constructed object to the global pointer without looking at what it held,
// so each global is created once per start-up.
template <class T> void create(T*& global)
{
    global = new T();
}

// Deleting a null pointer does nothing, so destroying a global that was never created, or twice,
// leaves it null either way.
template <class T> void destroy(T*& global)
{
    delete global;
    global = nullptr;
}

}   // namespace

// For example "db.local:5433" gives host db.local and port 5433, and "[::1]:6000" gives host ::1
// and port 6000. A bare "::1" does not match, because the unbracketed form admits no colon, so it
// is used whole as the host on 5432.
QString connectionString(const QString& database, const QString& server)
{
    // A server given as host:port (or [address]:port) names its own port; a
    // plain host name or address, the usual form, reaches the standard one.
    static const QRegularExpression withPort(QStringLiteral("^(?:\\[([^\\]]+)\\]|([^:\\[\\]]+)):([0-9]{1,5})$"));
    QString host = server;
    QString port = QStringLiteral("5432");
    // Capture 1 holds a bracketed address and capture 2 an unbracketed host; only one of them is
    // ever filled.
    if (const QRegularExpressionMatch m = withPort.match(server); m.hasMatch()) {
        host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        port = m.captured(3);
    }
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + database + QStringLiteral(";SERVER=") + host +
        QStringLiteral(";PORT=") + port + QStringLiteral(";UID=sys;PWD=") + QLatin1String(build::kDbPassword) +
        QStringLiteral(";SSLmode=allow;") + QLatin1String(kDriverOptions);
}

QString connectionString(const QStringList& params)
{
    // When parameter 2 (the server) is absent or empty, parameter 1 is ignored as well, and both
    // the built-in database name and the built-in server are used.
    const QString server = params.value(1);
    if (!server.isEmpty())
        return connectionString(params.value(0), server);
    return connectionString(QStringLiteral("brusk_erp"), QLatin1String(build::kDefaultServer));
}

QStringList commandLineParams()
{
    return startParams;
}

bool createWindows(const QStringList& params)
{
    // Stored first, so that windows created below can already read the parameters through
    // commandLineParams.
    startParams = params;
    setWindowIcon();
    // Order matters here: later windows are created after the data module that Form1 brings into
    // being.
    create(Form1);   // creates the data module and the login dialog too
    create(Form2);
    create(Form3);
    create(Form4);
    create(Form5);
    create(Form7);
    create(Form8);
    create(Form9);
    create(Form10);
    create(Form11);
    create(Form18);
    create(Form19);
    create(Form21);
    create(Form15);
    create(Form16);
    create(Form17);
    create(Form20);
    create(Form22);
    create(Form24);
    create(Form25);
    create(Form26);
    create(Form27);
    create(Form29);
    create(Form31);
    create(Form30);
    create(Form132);
    create(Form33);
    create(Form134);
    // Built with the utility journal's statement and columns, taken from TForm25's static members
    // rather than from the Form25 object.
    Form135 = new TForm135(TForm25::journalSql(), TForm25::journalColumns());
    // Start-up stops before the login dialog if anything during creation ended the application, or
    // if Form23 was not brought into being.
    if (pf::Application::terminated() || !Form23)
        return false;
    Form23->openLogin();   // visible from start-up; activation runs the version gate
    // Opening the login dialog can itself end the application, so termination is checked again
    // afterwards.
    return !pf::Application::terminated();
}

void destroyWindows()
{
    // Exactly the reverse of the creation order in createWindows, so a window is freed before
    // those created ahead of it.
    destroy(Form135);
    destroy(Form134);
    destroy(Form33);
    destroy(Form132);
    destroy(Form30);
    destroy(Form31);
    destroy(Form29);
    destroy(Form27);
    destroy(Form26);
    destroy(Form25);
    destroy(Form24);
    destroy(Form22);
    destroy(Form20);
    destroy(Form17);
    destroy(Form16);
    destroy(Form15);
    destroy(Form21);
    destroy(Form19);
    destroy(Form18);
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    // Form23 and DataModule6 are not created by create() above, but they are freed here last,
    // after every window.
    destroy(Form23);
    destroy(Form1);
    destroy(DataModule6);
}

int run(const QStringList& params)
{
    // Any exception from creation or from the event loop ends up in an error box instead of
    // leaving run.
    try {
        if (createWindows(params))
            QApplication::exec();
    } catch (const std::exception& error) {
        pf::showError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        pf::showError(QString());
    }
    // Runs on every path, including after an error or a refused login. run then returns 0 whatever
    // happened.
    destroyWindows();
    return 0;
}

}   // namespace app
