#include "kit/core.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/handler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class HandlerTest : public kit::UiTest { };

TEST_F(HandlerTest, DatabaseErrorEndsTheHandlerWithOneErrorBox)
{
    kit::TestDatabase db;
    pf::Form form;
    auto* button = new QPushButton("Обновить", &form);
    bool after = false;
    pf::on(button, &QPushButton::clicked, &form, [&] {
        db.exec("select * from accounts_dep.no_such_table");
        after = true;
    });
    messages.expectError("no_such_table");
    button->click();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(after);
    EXPECT_FALSE(pf::Application::terminated());
}

// The short Russian explanation a user reads first, by the SQLSTATE the driver reports.
TEST(DbErrorTest, KindAndExplanationFollowTheSqlState)
{
    using Kind = pf::DbError::Kind;
    const QString lost = "Связь с сервером базы данных потеряна. Соединение восстанавливается; повторите команду.";
    const QString conflict = "Эти данные одновременно изменял другой пользователь. Ничего не записано; повторите "
                             "команду.";
    const QString busy = "Позиция или месяц сейчас заняты другим пользователем (например, идёт перестроение табеля). "
                         "Ничего не записано; повторите попытку позже.";
    const QString refused = "Сервер отказался выполнить команду. Ничего не записано.";
    const QString tooLong = "Текст длиннее, чем допускает поле базы данных. Ничего не записано.";
    const QString tooBig = "Число больше, чем допускает поле базы данных. Ничего не записано.";
    struct Case {
        const char* state;
        Kind kind;
        QString explanation;
    };
    const Case cases[] = {
        {"08S01", Kind::ConnectionLost, lost},   // the driver's lost link
        {"08006", Kind::ConnectionLost, lost},
        {"08001", Kind::ConnectionLost, lost},
        {"57P01", Kind::ConnectionLost, lost},   // the session ended by a server shutting down
        {"57P02", Kind::ConnectionLost, lost},
        {"57P03", Kind::ConnectionLost, lost},   // the server not yet accepting sessions
        {"40P01", Kind::Conflict, conflict},     // deadlock
        {"40001", Kind::Conflict, conflict},     // serialization failure
        {"55P03", Kind::Busy, busy},             // lock_timeout
        {"22001", Kind::TooLong, tooLong},       // value too long for type character varying
        {"22003", Kind::TooLong, tooBig},        // numeric field overflow, integer out of range
        {"23505", Kind::Refused, refused},       // unique violation
        {"23503", Kind::Refused, refused},       // foreign key
        {"23514", Kind::Refused, refused},       // check constraint
        {"P0001", Kind::Refused, refused},       // raised by a trigger
        {"42501", Kind::Refused, refused},       // no privilege
        {"42P01", Kind::Other, ""},              // a fault of the program, not of the user
        {"42601", Kind::Other, ""},
        {"22P02", Kind::Other, ""},
        {"HY000", Kind::Other, ""},
        {"", Kind::Other, ""},
    };
    const QString server = "ERROR: the server's own words";
    for (const Case& c : cases) {
        const pf::DbError error(server, c.state);
        EXPECT_EQ(error.kind(), c.kind) << c.state;
        EXPECT_EQ(error.explanation().toStdString(), c.explanation.toStdString()) << c.state;
        // The explanation first, a blank line, then what the server said; the server's text alone otherwise.
        EXPECT_EQ(error.userText().toStdString(),
                  (c.explanation.isEmpty() ? server : c.explanation + "\n\n" + server).toStdString())
            << c.state;
    }
}

// The server's SQLSTATE reaches the error by every way a statement runs.
TEST(DbErrorTest, TheServersStateReachesTheError)
{
    kit::TestDatabase db;
    db.exec("create table pg_temp.t (v varchar(3), n smallint, k int unique deferrable initially deferred)");
    auto stateOf = [](const std::function<void()>& statement) {
        try {
            statement();
        } catch (const pf::DbError& e) {
            return e.sqlState();
        }
        return QStringLiteral("none");
    };
    EXPECT_EQ(stateOf([&] { db.exec("insert into pg_temp.t(v) values ('long')"); }), "22001");
    EXPECT_EQ(stateOf([&] { db.exec("do $$ begin raise exception 'refused'; end $$"); }), "P0001");
    pf::Command command;
    command.setConnection(&db.connection());
    command.setCommandText("insert into pg_temp.t(n) values (:n)");
    command.paramByName("n").setInteger(40000);
    EXPECT_EQ(stateOf([&] { command.execute(); }), "22003");
    // A deferred check fails at the commit.
    EXPECT_EQ(stateOf([&] {
                  db.connection().beginTransaction();
                  db.exec("insert into pg_temp.t(k) values (1), (1)");
                  db.connection().commit();
              }),
              "23505");
}

// Activation runs when a window is shown and again when a modal window opened from it closes.
class ActivatedForm : public pf::Form {
public:
    int activations = 0;

protected:
    void formActivate() override { ++activations; }
};

TEST_F(HandlerTest, WindowActivatesAgainWhenAModalChildCloses)
{
    ActivatedForm outer, inner;
    outer.setObjectName("Outer");
    inner.setObjectName("Inner");
    modals.on("Outer", [&](pf::Form&) {
        EXPECT_EQ(outer.activations, 1);
        inner.showModal();
        EXPECT_EQ(outer.activations, 2);
        pf::showError("Сообщение");   // a message box is not a window: no activation
        EXPECT_EQ(outer.activations, 2);
        return pf::ModalResult::Ok;
    });
    modals.on("Inner", [&](pf::Form&) { return pf::ModalResult::Cancel; });
    messages.expect("Сообщение", "Ошибка", pf::MsgIcon::Error);
    EXPECT_EQ(outer.showModal(), pf::ModalResult::Ok);
    EXPECT_EQ(inner.activations, 1);
}

TEST_F(HandlerTest, EscClicksTheCancelButton)
{
    pf::Form form;
    form.setObjectName("Dialog");
    auto* cancel = new QPushButton("Отмена", &form);
    form.setCancelButton(cancel);
    form.setButtonResult(cancel, pf::ModalResult::Cancel);
    int clicks = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++clicks; });
    modals.on("Dialog", [&](pf::Form& f) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &esc);
        return pf::ModalResult::None;
    });
    EXPECT_EQ(form.showModal(), pf::ModalResult::Cancel);
    EXPECT_EQ(clicks, 1);
}

}   // namespace
