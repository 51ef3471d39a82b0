#pragma once

#include <QApplication>
#include <QDate>

namespace pf {

class Form;

// Application-wide services the windows use: ending the client, letting
// pending events run, and the window whose closing ends the client.
class Application {
public:
    static void terminate();
    static bool terminated();
    static void resetTerminated();   // for tests that start the client again
    static void processMessages();

    static void setMainForm(Form* form);
    static Form* mainForm();

    // Today's date; tests may fix it (an invalid date restores the clock).
    static QDate today();
    static void setToday(const QDate& date);

    // Makes the character type UTF-8 when the environment's locale has
    // another codeset (a bare root has only POSIX): ODBC drivers convert text
    // through it, and Cyrillic names would lose their upper bytes. Call once
    // the application object exists; the rest of the locale stays as it was.
    static void ensureUtf8Text();

    // Russian texts and formats for Qt's own dialogs, buttons and calendars.
    static void installRussian();
};

// The application object of a client. An error that escapes an event handler
// not run through pf::guarded would end the client without a word; it ends
// that handler with the standard error box instead.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the hourglass cursor while it lives.
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

}   // namespace pf
