#include "kit/journal_fixture.h"
#include "kit/kit.h"
#include "kit/test_server.h"

#include "app/build_stamp.h"
#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "build_constants.h"
#include "data/data_module.h"
#include "journal/shift_position_dialog.h"
#include "platform/ui/application.h"

#include <QCoreApplication>

namespace {

const QDate kMonday(2024, 6, 3);
const QString kLost = QStringLiteral("Связь с сервером базы данных потеряна. Соединение восстанавливается; повторите "
                                     "команду.");

// Message boxes as scripted, with something that happens while the next one
// is on the screen (the server coming back while the user reads it).
class MessagesWithPause : public kit::ScriptedMessages {
public:
    std::function<void()> whileShown;

    pf::MsgResult show(const QString& text, const QString& caption, pf::MsgIcon icon, pf::MsgButtons buttons) override
    {
        const pf::MsgResult answer = kit::ScriptedMessages::show(text, caption, icon, buttons);
        if (const auto pause = std::exchange(whileShown, {}))
            pause();
        return answer;
    }
};

// The client on a server of the test's own, which the test stops and starts
// under the open journal window.
class ServerRestartTest : public kit::UiTest {
protected:
    void SetUp() override
    {
        kit::UiTest::SetUp();
        pf::setMessageService(&boxes);
        server = std::make_unique<kit::TestServer>();
        if (server->unavailable())
            GTEST_SKIP() << server->whyNot().toStdString();
        ASSERT_TRUE(server->ready()) << server->whyNot().toStdString();
        db = std::make_unique<kit::TestDatabase>(QString::fromLatin1(kit::TestServer::kDatabase),
                                                 server->connectionString());
        plant = std::make_unique<JournalFixture>(*db);
        plant->addPosition(plant->ivanov, kMonday, 1, 8);
        plant->addPosition(plant->petrova, kMonday, 1, 6);
        db->connection().close();   // the test's own session stays out of the way
        setBuildStampTexts("Jun  1 2024", "07:05:09");
    }

    void TearDown() override
    {
        boxes.verifyDone();
        app::destroyWindows();
        plant.reset();
        db.reset();
        server.reset();
        kit::UiTest::TearDown();
    }

    // Starts the client on the test's server, logs in and runs the body in the journal window.
    void inJournal(const std::function<void()>& body)
    {
        pf::Application::setToday(kMonday);
        ASSERT_TRUE(app::createWindows({QString::fromLatin1(kit::TestServer::kDatabase), server->serverParam()}));
        bool ran = false;
        modals.on("Form1", [&](pf::Form&) {
            ran = true;
            body();
            return pf::ModalResult::Cancel;
        });
        Form23->Edit1->setText(QString::fromLatin1(build::kWordFullLong));
        Form23->Button1->click();
        EXPECT_TRUE(ran) << "the journal window did not open";
    }

    // The journal grid's row count of the shown shift.
    static int journalRows() { return Form1->DBGrid2->gridModel()->rowCount(); }

    static QString clientDateStyle()
    {
        pf::Query q;
        q.setConnection(DataModule6->ADO_DB);
        q.setSql("show datestyle");
        q.open();
        return q.value(0, 0).toString();
    }

    MessagesWithPause boxes;
    std::unique_ptr<kit::TestServer> server;
    std::unique_ptr<kit::TestDatabase> db;
    std::unique_ptr<JournalFixture> plant;
};

TEST_F(ServerRestartTest, TheCommandAfterTheServerIsBackWorksWithTheJournalReadAgain)
{
    inJournal([&] {
        ASSERT_EQ(journalRows(), 2);
        ASSERT_TRUE(server->stop());

        // The command that meets the lost connection: one box, in Russian,
        // the driver's text below the explanation.
        boxes.expectError(kLost);
        Form1->Button8->click();   // "Обновить"
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(kLost + "\n\n")) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(journalRows(), 0);

        // Still away: the next command tries again and says so once more.
        boxes.expectError(kLost);
        Form1->Button8->click();
        EXPECT_EQ(boxes.shown().size(), 2u);

        // Back: the next command works without restarting the client.
        ASSERT_TRUE(server->start());
        Form1->Button8->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(journalRows(), 2);
        EXPECT_EQ(DataModule6->Smena1->recordCount(), 2);
        // The new session has the client's own settings, not the role's.
        EXPECT_EQ(clientDateStyle(), "ISO, DMY");
    });
}

TEST_F(ServerRestartTest, ClosingTheDialogAfterTheFailureShowsNoMoreBoxes)
{
    inJournal([&] {
        ASSERT_EQ(journalRows(), 2);
        int boxesWhileOpen = -1;
        modals.on("Form11", [&](pf::Form&) {
            EXPECT_TRUE(server->stop());
            boxes.expectError(kLost);
            Form11->Button1->click();   // "Запись" meets the lost connection
            boxesWhileOpen = int(boxes.shown().size());
            return pf::ModalResult::Cancel;   // closing runs its clean-up, the journal re-reads
        });
        Form1->Button2->click();   // "Изменить"
        EXPECT_EQ(boxesWhileOpen, 1);
        EXPECT_EQ(boxes.shown().size(), 1u) << "closing the dialog showed more boxes";

        ASSERT_TRUE(server->start());
        Form1->Button8->click();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(journalRows(), 2);
    });
}

TEST_F(ServerRestartTest, TheConnectionIsOpenedAgainAtOnceAfterTheBox)
{
    inJournal([&] {
        ASSERT_TRUE(server->stop());
        boxes.expectError(kLost);
        boxes.whileShown = [&] { ASSERT_TRUE(server->start()); };   // back while the user reads the box
        Form1->Button8->click();
        EXPECT_EQ(journalRows(), 0);
        // No command since: the client has its session again and reads the journal anew.
        EXPECT_FALSE(DataModule6->ADO_DB->lost());
        QCoreApplication::processEvents();
        EXPECT_EQ(journalRows(), 2);
        EXPECT_EQ(boxes.shown().size(), 1u);
    });
}

}   // namespace
