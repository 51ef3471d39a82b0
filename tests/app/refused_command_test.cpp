/*
 * Each Case optionally seeds rows, then inside the journal window walks up to a command and hands
 * its final click to command(). command() installs a row trigger that calls public.refuse() on one
 * table, expects exactly one error box carrying kRefused, and checks that no transaction is left
 * open and that a text snapshot of seven tables is unchanged. It then drops the trigger, repeats
 * the click and expects the snapshot to change. commanded records that command() was reached, and
 * the test body checks it after the journal closes.
 */
#include "kit/journal_fixture.h"
#include "kit/picks.h"

#include "app/journal_window.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/price_list.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/distribution_window.h"
#include "journal/hours_dialog.h"
#include "journal/operation_chooser.h"
#include "journal/shift_position_dialog.h"
#include "utility/utility_entry_dialog.h"
#include "utility/utility_journal_window.h"

// A command of several statements that the server refuses halfway shows one
// error box and leaves the database as it was; the same command goes through
// once the refusal is lifted. (A deleted position, a month rebuild and an
// import step have tests of their own next to their windows.)
namespace {

const QDate kMonday(2024, 6, 3);
// The message refuse() raises, which the error box must contain.
const char* kRefused = "refused for the test";

// A trigger that refuses rows of `table` on `event` (for each row, when `when` holds).
struct Refusal {
    QString table;
    QString event;
    QString when = "true";
};

class RefusedCommandTest;
// A command scenario; prepare may be null when the command needs no extra rows.
struct Case {
    const char* name;
    void (*prepare)(RefusedCommandTest&);   // rows the command needs, before the client starts
    void (*run)(RefusedCommandTest&);       // in the journal window: up to the command and through it
};

// Makes gtest print a parameter by its name.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedCommandTest : public kit::ClientTest, public ::testing::WithParamInterface<Case> {
public:
    using kit::UiTest::modals;
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        // A third worker, used as the second helper and as the helper being paid.
        sidorov = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
        db->exec("update accounts_dep.norm set price=100 where o_id=7777");
        // The trigger function is created once per test; command() attaches and drops the trigger
        // itself around each run.
        db->exec(QString("create function public.refuse() returns trigger language plpgsql as $$ begin raise "
                         "exception '%1'; end $$")
                     .arg(kRefused));
    }

    // Every table one of the commands writes, row by row.
    QString snapshot()
    {
        QStringList out;
        // Rows are ordered by their text, so the snapshot does not depend on physical row order.
        for (const char* table :
             {"accounts_dep.smena", "accounts_dep.h_tabel", "accounts_dep.fatigue", "accounts_dep.person_temp",
              "accounts_dep.painting_temp", "accounts_dep.oper", "cmn_gds_and_srv.gds_and_srv"})
            out << table + QString(":\n") +
                    db->scalar(QString("select string_agg(r::text, E'\\n' order by r::text) from %1 r").arg(table))
                        .toString();
        return out.join("\n");
    }

    // Runs the command (`click`, after the questions `yesTo` are answered Yes)
    // with the refusal in place, then without it.
    void command(const Refusal& refusal, const std::function<void()>& click, const QStringList& yesTo = {})
    {
        // Taken before the trigger exists, so it is the state both runs are measured against.
        const QString before = snapshot();
        db->exec(QString("create trigger refuse before %1 on %2 for each row when (%3) execute function "
                         "public.refuse()")
                     .arg(refusal.event, refusal.table, refusal.when));
        // Questions asked before the write are answered Yes in both runs, since each click asks
        // them again.
        for (const QString& question : yesTo)
            messages.expect(question, "Удаление", pf::MsgResult::Yes);
        messages.expectError(kRefused);
        click();
        messages.verifyDone();   // and no other box: an unexpected one fails the test
        // The failed command must not leave a transaction open on the client's connection.
        EXPECT_FALSE(DataModule6->ADO_DB->inTransaction());
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());

        db->exec("drop trigger refuse on " + refusal.table);
        for (const QString& question : yesTo)
            messages.expect(question, "Удаление", pf::MsgResult::Yes);
        click();
        messages.verifyDone();
        // The second run must write something, or the equal snapshot of the first run would prove
        // nothing.
        EXPECT_NE(snapshot(), before);
        commanded = true;
    }

    // Runs `body` inside a modal window opened by `open`.
    void inWindow(const char* form, const std::function<void()>& open, const std::function<void()>& body)
    {
        bool ran = false;
        // ran is captured by reference and stays valid because open() runs the modal before this
        // function returns; the handler returns Cancel so that the window closes after body.
        modals.on(form, [&ran, body](pf::Form&) {
            ran = true;
            body();
            return pf::ModalResult::Cancel;
        });
        open();
        EXPECT_TRUE(ran) << form;
    }
    void pickWorker(QPushButton* picker, const QString& fio) { kit::pickWorker(modals, picker, fio); }
    void pickOperation(int operation) { kit::pickOperation(modals, Form11->Button4, operation); }
    void addHelper(const QString& fio, const QString& hours)
    {
        kit::pickWorkerWithHours(modals, Form11->Button5, fio, hours);
    }
    void pickGroup(const QString& group) { kit::pickGroup(modals, Form24->Button4, group); }
    void shiftCell(int worker, int hours)
    {
        db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, smena, d3) values (%1, 6, 2024, 1, %2)")
                     .arg(worker)
                     .arg(hours));
    }
    void utilityCell(int worker, int hours)
    {
        db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, i_type, i_night, id_nom, d3) values "
                         "(%1, 6, 2024, 7777, 0, %2, %3)")
                     .arg(worker)
                     .arg(plant->group)
                     .arg(hours));
    }
    // Trigger condition that refuses only the rows of one worker.
    QString of(int worker) const { return QString("new.w_id=%1").arg(worker); }

    std::unique_ptr<JournalFixture> plant;
    int sidorov = 0;
    bool commanded = false;
};

// Refuses any write to the timesheet.
const Refusal kTimesheet{"accounts_dep.h_tabel", "insert or update or delete"};

const Case kCases[] = {
    {"NewPosition", nullptr,
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form11", [] { Form1->Button1->click(); },
             [&] {
                 t.pickWorker(Form11->Button3, "Иванов И.И.");
                 t.pickOperation(t.plant->operation);
                 Form11->Edit3->setText("10");
                 Form11->Edit6->setText("8");
                 t.command(kTimesheet, [] { Form11->Button1->click(); });
             });
     }},
    // Moved to another worker: the journal row, the cell it leaves, then the cell it reaches.
    {"ChangedPosition",
     [](RefusedCommandTest& t) {
         t.plant->addPosition(t.plant->ivanov, kMonday, 1, 8);
         t.shiftCell(t.plant->ivanov, 8);
     },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form11", [] { Form1->Button2->click(); },
             [&] {
                 t.pickWorker(Form11->Button3, "Петрова А.С.");
                 // Only Petrova's cell is refused, so the journal row and Ivanov's cell, written
                 // before it, must be undone.
                 t.command({"accounts_dep.h_tabel", "insert or update", t.of(t.plant->petrova)},
                           [] { Form11->Button1->click(); });
             });
     }},
    // Two helpers: the second one's cell is refused after the first is paid.
    {"HelpersSaved", [](RefusedCommandTest& t) { t.plant->addPosition(t.plant->ivanov, kMonday, 1, 8); },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form11", [] { Form1->Button2->click(); },
             [&] {
                 // Saves the position first, then checks CheckBox1 and adds the two helpers before
                 // Button6 saves them.
                 Form11->Button1->click();
                 Form11->CheckBox1->setChecked(true);
                 t.addHelper("Петрова А.С.", "4");
                 t.addHelper("Сидоров С.С.", "2");
                 t.command({"accounts_dep.h_tabel", "insert or update", t.of(t.sidorov)},
                           [] { Form11->Button6->click(); });
             });
     }},
    // The helper's pay: its journal row and cell are written before his basis is cleared.
    {"HelperPaid", [](RefusedCommandTest& t) { t.plant->addPosition(t.plant->petrova, kMonday, 1, 5); },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form33", [] { Form1->Button7->click(); },
             [&] {
                 t.pickWorker(Form33->Button3, "Сидоров С.С.");
                 kit::pickBasisPositions(t.modals, Form33->Button4, "Петрова А.С.");
                 // Refused at painting_temp, the last step, after the helper's row and cell are
                 // written.
                 t.command({"accounts_dep.painting_temp", "delete"}, [] { Form33->Button1->click(); });
             });
     }},
    {"NewUtilityEntry", nullptr,
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form25", [] { Form1->Button5->click(); },
             [&] {
                 // Form24 is opened from inside Form25, so the inner window nests in the outer
                 // handler.
                 t.inWindow(
                     "Form24", [] { Form25->Button5->click(); },
                     [&] {
                         t.pickWorker(Form24->Button3, "Иванов И.И.");
                         t.pickGroup("Кирпич");
                         Form24->Edit6->setText("3");
                         t.command(kTimesheet, [] { Form24->Button1->click(); });
                     });
             });
     }},
    {"ChangedUtilityEntry",
     [](RefusedCommandTest& t) {
         t.plant->addEntry(t.plant->ivanov, 7777, t.plant->group, kMonday, 3, 100);
         t.utilityCell(t.plant->ivanov, 3);
     },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form25", [] { Form1->Button5->click(); },
             [&] {
                 t.inWindow(
                     "Form24", [] { Form25->Button6->click(); },
                     [&] {
                         t.pickWorker(Form24->Button3, "Петрова А.С.");
                         t.command({"accounts_dep.h_tabel", "insert or update", t.of(t.plant->petrova)},
                                   [] { Form24->Button1->click(); });
                     });
             });
     }},
    {"DeletedUtilityEntry",
     [](RefusedCommandTest& t) {
         t.plant->addEntry(t.plant->ivanov, 7777, t.plant->group, kMonday, 3, 100);
         t.utilityCell(t.plant->ivanov, 3);
     },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form25", [] { Form1->Button5->click(); },
             [&] { t.command(kTimesheet, [] { Form25->Button7->click(); }, {"Удалить позицию из списка?"}); });
     }},
    // Its prices, its positions with their hours, then the product itself, which is refused.
    {"DeletedProduct",
     [](RefusedCommandTest& t) {
         t.plant->addPosition(t.plant->ivanov, kMonday, 1, 8);
         t.shiftCell(t.plant->ivanov, 8);
     },
     [](RefusedCommandTest& t) {
         t.inWindow(
             "Form3", [] { Form1->N3Click(); },
             [&] {
                 // Makes the fixture's product the current list row before the delete.
                 ASSERT_TRUE(DataModule6->Izdel->locate("marka", QString("КС-12")));
                 // Both warnings are answered Yes, so the refusal reaches the product row after
                 // its prices and positions.
                 t.command({"cmn_gds_and_srv.gds_and_srv", "delete"}, [] { Form3->Button3->click(); },
                           {"По изделию есть расценки они будут удалены!!!",
                            "По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут удалены. "
                            "Удалить изделие? "});
             });
     }},
};

TEST_P(RefusedCommandTest, ShowsOneBoxAndLeavesTheDatabaseAsItWas)
{
    // prepare runs before inJournal, so its rows exist when the client reads them.
    if (GetParam().prepare)
        GetParam().prepare(*this);
    inJournal(kMonday, [&] { GetParam().run(*this); });
    EXPECT_TRUE(commanded) << "the command was not reached";
}

// Each instantiated test takes its Case's name.
INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommandTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}   // namespace
