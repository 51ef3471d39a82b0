/*
 * Fixture steps for client tests: SetUp makes a fresh test database, startClient builds the
 * windows on it, and login and inJournal script the way into the journal; TearDown undoes these
 * steps in reverse order.
 */
#include "kit.h"

#include "app/build_stamp.h"
#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "build_constants.h"
#include "data/data_module.h"
#include "platform/ui/application.h"

namespace kit {

void ClientTest::SetUp()
{
    UiTest::SetUp();
    setBuildStampTexts("Jun  1 2024", "07:05:09");
    db = std::make_unique<TestDatabase>();
}

void ClientTest::TearDown()
{
    // Windows go before the database they were made against.
    app::destroyWindows();
    db.reset();
    UiTest::TearDown();
}

void ClientTest::startClient()
{
    app::createWindows({db->name(), QStringLiteral("127.0.0.1")});
}

void ClientTest::login(const QString& word, std::function<void()> inJournal)
{
    // Registered before the click below, since the journal opens modally from that click; the
    // handler runs the step, then answers the journal with Cancel.
    modals.on(QStringLiteral("Form1"), [inJournal](pf::Form&) {
        if (inJournal)
            inJournal();
        return pf::ModalResult::Cancel;
    });
    Form23->Edit1->setText(word);
    Form23->Button1->click();
}

void ClientTest::inJournal(const QDate& today, std::function<void()> body, const QString& word)
{
    pf::Application::setToday(today);
    startClient();
    bool ran = false;
    login(word.isEmpty() ? QString::fromLatin1(build::kWordFullLong) : word, [&] {
        ran = true;
        body();
    });
    // A login that never reached the journal fails the test here.
    EXPECT_TRUE(ran) << "the journal window did not open";
}

}   // namespace kit
