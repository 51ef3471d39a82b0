#include "kit/journal_fixture.h"
#include "kit/picks.h"

#include "app/journal_window.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/distribution_window.h"
#include "journal/hours_dialog.h"
#include "journal/operation_chooser.h"
#include "journal/shift_position_dialog.h"
#include "platform/sql/sql_text.h"

#include <QThread>

// Scratch rows (the distribution window's basis, the position dialog's
// helpers) belong to the client that wrote them: two clients at work on the
// same helper or the same position neither see nor remove each other's rows.
namespace {

const QDate kMonday(2024, 6, 3);

// Another client on the same database: a data module of its own, connected.
struct OtherClient {
    explicit OtherClient(kit::TestDatabase& db)
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    void exec(const QString& sql) { module.ADO_DB->execute(sql); }
    // This client's scratch rows of a table, as its session sees them.
    int count(const char* table)
    {
        pf::Query q;
        q.setConnection(module.ADO_DB);
        q.setSql(QString("select count(*) from accounts_dep.%1 where ").arg(table) + TDataModule6::ownScratchRows());
        q.open();
        return q.currentValue(0).toInt();
    }
    // The rows a window's own query shows on this client's session, as "a:b" per row.
    std::string rows(pf::Query* windowQuery, const char* param, qint64 value, const char* a, const char* b)
    {
        pf::Query q;
        q.setConnection(module.ADO_DB);
        q.setSql(windowQuery->sqlText());
        q.paramByName(QString::fromLatin1(param)).setInteger(value);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QString::fromLatin1(a)).asString() + ":" +
                    q.fieldByName(QString::fromLatin1(b)).asString();
        return out.join(", ").toStdString();
    }
    TDataModule6 module;
};

class ScratchSessionTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        sidorov = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
    }
    void inWindow(QPushButton* command, std::function<void()> body)
    {
        bool ran = false;
        modals.on("Form33", [&](pf::Form&) {
            ran = true;
            body();
            return pf::ModalResult::None;
        });
        command->click();
        EXPECT_TRUE(ran);
    }
    void inDialog(std::function<void()> body)
    {
        bool ran = false;
        modals.on("Form11", [&](pf::Form&) {
            ran = true;
            body();
            return pf::ModalResult::None;
        });
        Form1->Button2->click();
        EXPECT_TRUE(ran);
    }
    void chooseHelper(const QString& fio) { kit::pickWorker(modals, Form33->Button3, fio); }
    void addPositions(const QString& fio) { kit::pickBasisPositions(modals, Form33->Button4, fio); }
    void addHelper(const QString& fio, const QString& hours)
    {
        kit::pickWorkerWithHours(modals, Form11->Button5, fio, hours);
    }
    int work(int worker, double money, int hours)
    {
        return db
            ->scalar(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, "
                             "ok) values (%1, %2, %3, %4, 1, 0, '2024-06-03', 1, %5, 'no') returning id")
                         .arg(worker)
                         .arg(plant->product)
                         .arg(plant->operation)
                         .arg(money)
                         .arg(hours))
            .toInt();
    }
    // The basis row another client's distribution window adds for a helper.
    static QString basisRow(int helper, int worker, int kind, double rate, int hours)
    {
        return QString("insert into accounts_dep.painting_temp(id_p, id_w, v_id, f_count, f_time, color) values(%1, "
                       "%2, %3, %4, %5, 0)")
            .arg(helper)
            .arg(worker)
            .arg(kind)
            .arg(rate)
            .arg(hours);
    }
    // The helper row another client's position dialog adds to a saved position.
    static QString helperRow(int position, int helper, double rate, int hours)
    {
        return QString("insert into accounts_dep.person_temp(id_smena, id_person, f_count, f_time, type) values(%1, "
                       "%2, %3, %4, 1)")
            .arg(position)
            .arg(helper)
            .arg(rate)
            .arg(hours);
    }
    int rowsOf(const char* table, const TDataModule6& client)
    {
        return db->count(
            QString("accounts_dep.%1 where client_session=%2").arg(table, pf::sql::quote(client.SessionName)));
    }
    // A client's session ends on the server a moment after it disconnects.
    void waitUntilGone(const TDataModule6& client)
    {
        const QString alive = "pg_stat_activity where application_name=" + pf::sql::quote(client.SessionName);
        for (int i = 0; i < 300 && db->count(alive) > 0; ++i)
            QThread::msleep(10);
        ASSERT_EQ(db->count(alive), 0);
    }

    std::unique_ptr<JournalFixture> plant;
    int sidorov = 0;
};

TEST_F(ScratchSessionTest, TwoForemenPayingOneHelperKeepTheirOwnBasisAndPay)
{
    work(plant->petrova, 500, 5);
    OtherClient other(*db);
    // The other foreman has Сидоров in his window with Иванов's 100 for 2 hours as basis.
    other.exec(basisRow(sidorov, plant->ivanov, plant->kind, 50, 2));
    inJournal(kMonday, [&] {
        for (QPushButton* exit : {Form33->Button2, Form33->Button1}) {
            inWindow(Form1->Button7, [&] {
                chooseHelper("Сидоров С.С.");   // clears his basis of this window only
                EXPECT_EQ(Form33->DBGrid1->gridModel()->rowCount(), 0);
                EXPECT_EQ(Form33->DBEdit1->text(), "");
                addPositions("Петрова А.С.");
                EXPECT_EQ(Form33->DBGrid1->gridModel()->rowCount(), 1);
                EXPECT_EQ(Form33->DBEdit1->text(), "500");
                EXPECT_EQ(Form33->Label7->text(), "560");
                // Each window shows its own basis, read by the window's own lists.
                EXPECT_EQ(other.rows(Form33->painting_temp, "p_id", sidorov, "w_fio", "f_count"), "Иванов И.И.:100");
                EXPECT_EQ(other.rows(Form33->painting_temp_sum, "p_id", sidorov, "f_count", "f_time"), "100:2");
                exit->click();
            });
            EXPECT_EQ(rowsOf("painting_temp", other.module), 1);
            EXPECT_EQ(db->count("accounts_dep.painting_temp"), 1);
        }
    });
    // Only this window's pay: 8 × 500 ÷ 5 × 0.7.
    EXPECT_EQ(
        db->scalar(QString("select string_agg(cena::text, ' ') from accounts_dep.smena where w_id=%1").arg(sidorov))
            .toString(),
        "560");
}

TEST_F(ScratchSessionTest, HelpersOfOnePositionOpenInTwoClientsStayApart)
{
    const int position = work(plant->ivanov, 20, 8);
    OtherClient other(*db);
    // The other client saved the same position and attached Сидоров to it.
    other.exec(helperRow(position, sidorov, 1.75, 2));
    inJournal(kMonday, [&] {
        for (QPushButton* exit : {Form11->Button2, Form11->Button6}) {
            ASSERT_TRUE(Form1->CurQuery->locate("id", position));
            inDialog([&] {
                Form11->Button1->click();
                EXPECT_EQ(Form11->SavedId, position);
                Form11->CheckBox1->setChecked(true);
                EXPECT_EQ(Form11->DBGrid1->gridModel()->rowCount(), 0);
                addHelper("Петрова А.С.", "4");
                EXPECT_EQ(Form11->DBGrid1->gridModel()->rowCount(), 1);
                EXPECT_EQ(other.rows(Form11->person, "s_id", position, "fio", "f_time"), "Сидоров С.С.:2");
                exit->click();
            });
            EXPECT_EQ(rowsOf("person_temp", other.module), 1);
            EXPECT_EQ(db->count("accounts_dep.person_temp"), 1);
        }
    });
    // "Сохранить" paid Петрова, whom this dialog attached, and not the other client's Сидоров.
    EXPECT_EQ(db->count(QString("accounts_dep.smena where o_id=7779 and w_id=%1").arg(plant->petrova)), 1);
    EXPECT_EQ(db->count("accounts_dep.smena where o_id=7779"), 1);
}

// A client's rows outlive its connection being opened again; once no session
// of that client is left, the next client to start removes them. Rows of a
// client still at work, and rows other applications write, stay.
TEST_F(ScratchSessionTest, RowsOfAClientWithoutASessionGoWhenTheNextClientStarts)
{
    const int position = work(plant->ivanov, 20, 8);
    db->exec(basisRow(sidorov, plant->ivanov, plant->kind, 1, 1));   // another application's row
    OtherClient gone(*db);
    OtherClient working(*db);
    for (OtherClient* client : {&gone, &working}) {
        client->exec(basisRow(sidorov, plant->ivanov, plant->kind, 50, 2));
        client->exec(helperRow(position, sidorov, 1.75, 2));
    }
    // A connection opened again is the same client: its rows are still its own.
    gone.module.ADO_DB->open();
    EXPECT_EQ(gone.count("painting_temp"), 1);
    EXPECT_EQ(gone.count("person_temp"), 1);
    gone.module.ADO_DB->close();
    waitUntilGone(gone.module);
    EXPECT_EQ(rowsOf("painting_temp", gone.module), 1);   // nobody has started since

    startClient();
    EXPECT_EQ(rowsOf("painting_temp", gone.module), 0);
    EXPECT_EQ(rowsOf("person_temp", gone.module), 0);
    EXPECT_EQ(rowsOf("painting_temp", working.module), 1);
    EXPECT_EQ(rowsOf("person_temp", working.module), 1);
    EXPECT_EQ(db->count("accounts_dep.painting_temp"), 2);
}

}   // namespace
