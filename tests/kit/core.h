#pragma once

// The test kit's core: scripted message boxes and modal windows, a fresh
// database per test and the test main. It links only the platform layer, so
// the platform's own tests build and run without the client.

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit {

// How the kit reaches the test server. The core connects as a plain ODBC
// client; the client kit installs the client's own connection string and
// session settings before the tests run.
struct ServerAccess {
    std::function<QString(const QString& database, const QString& server)> connectionString;
    QStringList sessionSettings;
};
ServerAccess& serverAccess();
// The server every test database lives on.
inline constexpr const char* kTestServer = "127.0.0.1";

// A fresh database made from the schema template, dropped at the end.
class TestDatabase {
public:
    TestDatabase();
    // A database made by another owner (a test server's): used as it is, not dropped.
    TestDatabase(const QString& name, const QString& connectionString);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return name_; }
    QString connectionString() const;
    pf::Connection& connection() { return connection_; }

    void exec(const QString& sql);         // throws pf::DbError
    QVariant scalar(const QString& sql);   // first column of the first row, or invalid
    int count(const QString& fromWhere);   // select count(*) from <fromWhere>
    // The statement's column names, then each row in the order it gives,
    // cells joined by " | " (a null as "NULL"); `bind` sets its parameters.
    std::vector<std::string> rows(const QString& sql, const std::function<void(pf::Query&)>& bind = {});

private:
    QString name_;
    QString attachedTo_;   // the connection string of a database not made here
    pf::Connection connection_;
};

// Message boxes a test expects, answered in order; any other one fails the test.
class ScriptedMessages : public pf::MessageService {
public:
    struct Expected {
        QString text;
        QString caption;
        pf::MsgResult answer;
        pf::MsgIcon icon;
        bool checkIcon;
        bool fragment;   // text need only contain `text`
        std::function<void()> whileShown;
    };
    struct Shown {
        QString text;
        QString caption;
        pf::MsgIcon icon;
        pf::MsgButtons buttons;
    };

    pf::MsgResult show(const QString& text, const QString& caption, pf::MsgIcon icon, pf::MsgButtons buttons) override;

    void expect(const QString& text, const QString& caption, pf::MsgResult answer = pf::MsgResult::Ok);
    void expect(const QString& text, const QString& caption, pf::MsgIcon icon,
                pf::MsgResult answer = pf::MsgResult::Ok);
    // An error box whose text contains the fragment (a server's message).
    void expectError(const QString& fragment);
    // Runs `action` while the message expected last is shown, before it is answered.
    void whileShown(std::function<void()> action);
    void verifyDone();   // every expected message was shown
    const std::vector<Shown>& shown() const { return shown_; }
    void clear();

private:
    std::deque<Expected> expected_;
    std::vector<Shown> shown_;
};

// File dialogs a test expects, answered in order with the path the user
// chooses (empty: cancelled); any other one fails the test.
class ScriptedFileDialogs : public pf::FileDialogService {
public:
    struct Asked {
        QString caption;
        QString proposed;
        QString filter;
    };

    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter) override;

    void answer(const QString& path);
    void verifyDone();   // every answer was asked for
    const std::vector<Asked>& asked() const { return asked_; }

private:
    std::deque<QString> answers_;
    std::vector<Asked> asked_;
};

// Acts inside modal windows: a handler per window object name.
class ModalScript {
public:
    using Handler = std::function<pf::ModalResult(pf::Form&)>;
    void on(const QString& formName, Handler handler) { handlers_[formName] = std::move(handler); }
    void clear() { handlers_.clear(); }
    pf::ModalResult run(pf::Form& form);
    const std::vector<QString>& opened() const { return opened_; }

private:
    std::map<QString, Handler> handlers_;
    std::vector<QString> opened_;
};

// Base fixture: scripted message boxes, file dialogs and modal windows, no real dialogs.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedMessages messages;
    ScriptedFileDialogs files;
    ModalScript modals;
};

// A program run to its end, or killed after `timeoutMs`: its exit code (-1
// when it did not end normally) and its output, both channels merged.
struct Finished {
    int exitCode = -1;
    QString output;
};
Finished runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& environment = {},
                    int timeoutMs = 60000);

// The test programs' main: a headless application with Russian texts for
// Qt's own dialogs; `configure` runs once the application exists.
int runTests(int argc, char** argv, const std::function<void()>& configure = {});

}   // namespace kit
