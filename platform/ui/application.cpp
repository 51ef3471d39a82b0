#include "application.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "form.h"

namespace pf {

namespace {
bool terminatedFlag = false;
QPointer<Form> mainFormPtr;
QDate fixedToday;
}   // namespace

QDate Application::today()
{
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void Application::setToday(const QDate& date)
{
    fixedToday = date;
}

void Application::terminate()
{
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
    QApplication::restoreOverrideCursor();
}

void Application::ensureUtf8Text()
{
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
        return;
    // The drivers read the locale from the environment when they load, so it
    // is set there too; an LC_ALL here names a codeset other than UTF-8.
    qunsetenv("LC_ALL");
    qputenv("LC_CTYPE", "C.UTF-8");
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

}   // namespace pf
