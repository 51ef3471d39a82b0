/*
 * Keeps client-wide state in file-local variables: whether the client was ended, the main form and
 * a date fixed for tests. The static Application functions only read and write that state.
 * terminate sets its flag before asking Qt to exit, so code that resumes after a local event loop
 * returns can check terminated(). The rest prepares the process: a UTF-8 character type, Russian
 * translations for Qt's texts, a wait cursor tied to a scope, and an application object that
 * reports standard exceptions escaping event dispatch.
 */
#include "application.h"

#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QPointer>

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "form.h"
#include "handler.h"

namespace pf {

namespace {
bool terminatedFlag = false;
// QPointer clears itself when the form is destroyed, so mainForm() returns null rather than a
// dangling pointer.
QPointer<Form> mainFormPtr;
QDate fixedToday;
}   // namespace

QDate Application::today()
{
    // A default-constructed or invalid date means nothing was fixed, so the system clock is used.
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void Application::setToday(const QDate& date)
{
    fixedToday = date;
}

void Application::terminate()
{
    // Set before the exit request so the code behind each nested loop that ends sees the flag.
    terminatedFlag = true;
    QCoreApplication::exit(0);   // leaves every running event loop
}

bool Application::terminated()
{
    return terminatedFlag;
}

void Application::resetTerminated()
{
    terminatedFlag = false;
}

void Application::processMessages()
{
    QCoreApplication::processEvents();
}

void Application::setMainForm(Form* form)
{
    mainFormPtr = form;
}

Form* Application::mainForm()
{
    return mainFormPtr.data();
}

HourglassCursor::HourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    // Each constructor pushes one override cursor and each destructor pops one, so nested objects
    // restore in reverse order.
    QApplication::restoreOverrideCursor();
}

void Application::ensureUtf8Text()
{
    const char* codeset = nl_langinfo(CODESET);
    // Only these two spellings count as UTF-8; a null result or any other name falls through to
    // the switch below.
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
        return;
    // The drivers read the locale from the environment when they load, so it
    // is set there too; an LC_ALL here names a codeset other than UTF-8.
    qunsetenv("LC_ALL");
    qputenv("LC_CTYPE", "C.UTF-8");
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

void Application::installRussian()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each translator is parented to qApp, so the application object must already exist; one whose
    // file is not found is deleted at once and never installed.
    for (const char* name : {"qtbase_ru", "qt_ru"}) {
        auto* translator = new QTranslator(qApp);
        if (translator->load(QString::fromLatin1(name), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) { }

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportHandlerError(error);
    }
    // Reached only after an error was reported: the event counts as not handled.
    return false;
}

}   // namespace pf
