/*
 * Tests of the journal window (Form1) in a logged-in client. Each test seeds shift positions
 * through a JournalFixture, then runs its checks inside inJournal on a chosen date, sometimes for
 * a given role word. The checks cover the grid's columns and OK-mark colours, the day-off box
 * following the date, when the four shift queries of DataModule6 are reopened, the double-click
 * mark toggle, and deleting positions while the timesheet day cell is kept up to date.
 * JournalWindowTest counts opened signals per query and drops those connections in TearDown before
 * the base teardown runs. DeletePositionTest adds a reader for one timesheet day cell.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"
#include "kit/painted_grid.h"

#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "build_constants.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "platform/ui/application.h"
#include "utility/utility_journal_window.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>

namespace {

// 3 June 2024 is a Monday, which inJournal uses as "today"; the Saturday and Sunday of the same
// week drive the day-off checks.
const QDate kMonday(2024, 6, 3);
const QDate kSaturday(2024, 6, 8);
const QDate kSunday(2024, 6, 9);

// The journal window as a role sees it after login, on a fixed "today".
class JournalWindowTest : public kit::ClientTest {
protected:
    // The fixture writes through the database the base SetUp provides, so it has to be built after
    // that call.
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
    }
    // Each opened signal of q adds one to openCount[q]; a query that never opens gets no key, so
    // openCount.empty() means no shift query was reopened.
    void countOpens(pf::Query* q)
    {
        connections.push_back(QObject::connect(q, &pf::DataSet::opened, [this, q] { ++openCount[q]; }));
    }
    // Colour the grid model reports for the OK column of a row; a row without a foreground value
    // gives an invalid QColor.
    QColor okColour(int row)
    {
        auto* model = Form1->DBGrid2->gridModel();
        return model->data(model->index(row, Form1->DBGrid2->columnOf("ok")), Qt::ForegroundRole).value<QColor>();
    }
    // Pixels of the painted OK cell of a row near a colour.
    int paintedOk(int row, const QColor& colour)
    {
        return kit::PaintedGrid(*Form1->DBGrid2).near(row, Form1->DBGrid2->columnOf("ok"), colour);
    }
    // Disconnects first, so no counting lambda that captures this can run while the base teardown
    // closes the queries.
    void TearDown() override
    {
        for (auto& c : connections)
            QObject::disconnect(c);
        kit::ClientTest::TearDown();
    }

    std::unique_ptr<JournalFixture> plant;
    // Opened-signal counts per shift query, filled only by countOpens.
    std::map<pf::Query*, int> openCount;
    // Kept so that TearDown can undo every connection countOpens made.
    std::vector<QMetaObject::Connection> connections;
};

// Petrova's position is in shift 2, so the first shift, which the window opens on, shows only
// Ivanov's row.
TEST_F(JournalWindowTest, ShowsTodaysFirstShiftWithTwelveColumns)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 8, 10, 2);
    plant->addPosition(plant->petrova, kMonday, 2, 6);
    inJournal(kMonday, [&] {
        EXPECT_EQ(Form1->caption(), "Табель");
        EXPECT_EQ(Form1->DateT->date(), kMonday);
        EXPECT_TRUE(Form1->RadioButton1->isChecked());
        EXPECT_TRUE(Form1->RadioButton1->font().bold());
        EXPECT_FALSE(Form1->CBox1->isChecked());
        // "Премия (%)" is hidden: the grid keeps it, the model and the view do not show it.
        const QStringList titles = {"Фамилия И.О.", "Марка изделия", "Операция",   "Вид", "Цвет",   "Часы",
                                    "Кол-во",       "Брак",          "Итого (р.)", "OK",  "Заведен"};
        // The model exposes only visible columns: eleven titles, each with a bold header font.
        auto* model = Form1->DBGrid2->gridModel();
        ASSERT_EQ(model->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c) {
            EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titles[c]);
            EXPECT_TRUE(model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        }
        // The grid itself keeps twelve columns. The hidden prize column sits at grid index 9,
        // which is why the model's OK column is also index 9 while Итого stays at 8.
        ASSERT_EQ(Form1->DBGrid2->columns().size(), 12);
        EXPECT_EQ(Form1->DBGrid2->columns()[9].title, "Премия (%)");
        EXPECT_FALSE(Form1->DBGrid2->columns()[9].visible);
        // columnOf gives model columns, so a hidden grid column maps to -1.
        EXPECT_EQ(Form1->DBGrid2->columnOf("prize"), -1);
        EXPECT_EQ(Form1->DBGrid2->horizontalHeader()->count(), titles.size());
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), "Иванов И.И.");
        EXPECT_EQ(model->data(model->index(0, 8), Qt::DisplayRole).toString(), "100");
        // The accessible text of a cell matches its display text.
        EXPECT_EQ(model->data(model->index(0, 0), Qt::AccessibleTextRole).toString(), "Иванов И.И.");
    });
}

// Only "ok" and "да" count as accepted and turn green (0,128,0); "no" and an empty mark are red
// (255,0,0).
TEST_F(JournalWindowTest, OkCellIsGreenOnlyForAcceptedMarks)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 1, 1, 0, "no");
    plant->addPosition(plant->petrova, kMonday, 1, 1, 1, 0, "ok");
    plant->addPosition(plant->codeOnly, kMonday, 1, 1, 1, 0, "да");
    // A person added straight to the table, with a name that sorts last, to carry the empty mark.
    const int extra = db->scalar("insert into accounts_dep.person(fio) values ('Яковлев Я.Я.') returning id").toInt();
    plant->addPosition(extra, kMonday, 1, 1, 1, 0, "");
    inJournal(kMonday, [&] {
        // Rows come ordered by name: Иванов no, Кодов да, Петрова ok, Яковлев empty.
        EXPECT_EQ(okColour(0), QColor(255, 0, 0));
        EXPECT_EQ(okColour(1), QColor(0, 128, 0));
        EXPECT_EQ(okColour(2), QColor(0, 128, 0));
        EXPECT_EQ(okColour(3), QColor(255, 0, 0));
        auto* model = Form1->DBGrid2->gridModel();
        const int ok = Form1->DBGrid2->columnOf("ok");
        // The OK cell is also bold, whatever its mark.
        EXPECT_TRUE(model->data(model->index(0, ok), Qt::FontRole).value<QFont>().bold());
        // The colouring is limited to the OK column: the column to its left (Итого) has no
        // foreground value at all.
        EXPECT_FALSE(model->data(model->index(0, ok - 1), Qt::ForegroundRole).isValid());
    });
}

// Each confirmed weekend date checks the day-off box and each weekday unchecks it; the bold font
// follows the checked state.
TEST_F(JournalWindowTest, DayOffFollowsTheDate)
{
    inJournal(kSaturday, [&] {
        EXPECT_TRUE(Form1->CBox1->isChecked());   // opened on a Saturday
        EXPECT_TRUE(Form1->CBox1->font().bold());
        Form1->DateT->setDate(kMonday);
        Form1->DateTChange();
        EXPECT_FALSE(Form1->CBox1->isChecked());
        Form1->DateT->setDate(kSunday);
        Form1->DateTChange();
        EXPECT_TRUE(Form1->CBox1->isChecked());
        Form1->DateT->setDate(kMonday);
        Form1->DateTChange();
        EXPECT_FALSE(Form1->CBox1->isChecked());
        EXPECT_FALSE(Form1->CBox1->font().bold());
    });
}

// Re-activation does not unset a day off checked by hand on a weekday, even though confirming a
// weekday date does (see DayOffFollowsTheDate).
TEST_F(JournalWindowTest, OpeningOnAWeekdayLeavesDayOffAsItWas)
{
    inJournal(kMonday, [&] {
        Form1->CBox1->setChecked(true);
        modals.on("Form25", [](pf::Form&) { return pf::ModalResult::Cancel; });
        Form1->Button5->click();   // any window closing re-activates the journal
        EXPECT_TRUE(Form1->CBox1->isChecked());
    });
}

// Setting the editor's date alone does not requery; DateTChange reloads every shift query with the
// new data parameter.
TEST_F(JournalWindowTest, DateChangeReadsTheFourShiftsOfThatDate)
{
    plant->addPosition(plant->ivanov, kMonday, 3, 8);
    plant->addPosition(plant->petrova, kMonday.addDays(1), 3, 8);
    inJournal(kMonday, [&] {
        // Only Ivanov's shift-3 position is on kMonday at first.
        EXPECT_EQ(DataModule6->Smena3->recordCount(), 1);
        Form1->DateT->setDate(kMonday.addDays(1));
        EXPECT_EQ(DataModule6->Smena3->fieldByName("fio").asString(), "Иванов И.И.");   // typing does not reload
        Form1->DateTChange();
        EXPECT_EQ(DataModule6->Smena3->fieldByName("fio").asString(), "Петрова А.С.");
        for (pf::Query* q : DataModule6->shiftQueries())
            EXPECT_EQ(q->paramByName("data").value().toDateTime().date(), kMonday.addDays(1));
    });
}

TEST_F(JournalWindowTest, RefreshRereadsTheOpenedDateAndClosingTheCalendarReloads)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 8);
    plant->addPosition(plant->petrova, kMonday.addDays(1), 1, 8);
    inJournal(kMonday, [&] {
        // A date typed but not confirmed is not what "Обновить" reads.
        Form1->DateT->setDate(kMonday.addDays(1));
        // Button8 is Обновить.
        Form1->Button8->click();
        EXPECT_EQ(DataModule6->Smena1->fieldByName("fio").asString(), "Иванов И.И.");
        EXPECT_EQ(DataModule6->Smena1->paramByName("data").value().toDateTime().date(), kMonday);

        // The calendar closing by any means reloads, once the picked date is in.
        QWidget* calendar = Form1->DateT->calendarWidget()->window();
        // Shows the calendar popup directly, then hides it, standing in for any way it can close.
        calendar->show();
        Form1->DateT->setDate(kMonday.addDays(1));
        calendar->hide();
        // Lets the queued handling of the popup hiding run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(DataModule6->Smena1->fieldByName("fio").asString(), "Петрова А.С.");
        // The reload is not limited to the shown shift: Smena4 also carries the new date.
        EXPECT_EQ(DataModule6->Smena4->paramByName("data").value().toDateTime().date(), kMonday.addDays(1));
    });
}

// Each catalogue command opens its list in browsing mode, whatever state an earlier picker left
// behind: Tag is reset to 0, the edit button reads Изменить, Button1 is enabled, and the list's
// query is active only while the window is open.
TEST_F(JournalWindowTest, CatalogueCommandsOpenTheirListsForBrowsing)
{
    inJournal(kMonday, [&] {
        Form5->Button1->setEnabled(false);   // as a picker leaves it
        Form5->Button2->setText("Выбрать");
        modals.on("Form5", [&](pf::Form&) {
            EXPECT_EQ(Form5->Tag, 0);
            EXPECT_TRUE(DataModule6->Workers->active());
            EXPECT_EQ(Form5->Button2->text(), "Изменить");
            EXPECT_TRUE(Form5->Button1->isEnabled());
            return pf::ModalResult::Cancel;
        });
        Form1->N1->trigger();
        EXPECT_FALSE(DataModule6->Workers->active());

        // Preset so that the test proves the command clears Tag to 0.
        Form3->Tag = 1;
        modals.on("Form3", [&](pf::Form&) {
            EXPECT_EQ(Form3->Tag, 0);
            EXPECT_TRUE(DataModule6->Izdel->active());
            EXPECT_FALSE(Form3->Button2->isDefault());
            return pf::ModalResult::Cancel;
        });
        Form1->N3->trigger();
        EXPECT_FALSE(DataModule6->Izdel->active());

        modals.on("Form26", [&](pf::Form&) {
            EXPECT_TRUE(Form26->item->active());
            EXPECT_EQ(Form26->Button3->text(), "Изменить");
            return pf::ModalResult::Cancel;
        });
        Form1->N8->trigger();
        EXPECT_FALSE(Form26->item->active());
    });
}

// Choosing a shift radio button only rebinds the grid to that shift's data source, updates
// CurSmena and moves the bold font; no query opens. Обновить reopens each of the four shift
// queries exactly once and keeps the chosen shift.
TEST_F(JournalWindowTest, SwitchingShiftsDoesNotQueryButRefreshDoes)
{
    plant->addPosition(plant->ivanov, kMonday, 2, 8);
    inJournal(kMonday, [&] {
        for (pf::Query* q : DataModule6->shiftQueries())
            countOpens(q);
        Form1->RadioButton2->setChecked(true);
        EXPECT_EQ(Form1->CurSmena, 2);
        EXPECT_EQ(Form1->DBGrid2->dataSource(), Form1->DataSource2);
        EXPECT_TRUE(Form1->RadioButton2->font().bold());
        EXPECT_FALSE(Form1->RadioButton1->font().bold());
        EXPECT_EQ(Form1->DBGrid2->gridModel()->rowCount(), 1);
        Form1->RadioButton4->setChecked(true);
        EXPECT_EQ(Form1->CurSmena, 4);
        // No opened signal fired while switching from shift 2 to shift 4.
        EXPECT_TRUE(openCount.empty());
        Form1->Button8->click();
        EXPECT_EQ(openCount[DataModule6->Smena1], 1);
        EXPECT_EQ(openCount[DataModule6->Smena4], 1);
        EXPECT_EQ(Form1->CurSmena, 4);
    });
}

// When a modal closes, the journal goes back to today (kMonday), keeps the chosen shift and its
// data source, and rereads, so a position added while Form25 was open appears.
TEST_F(JournalWindowTest, ClosingAWindowReturnsToTodayAndRereads)
{
    inJournal(kMonday, [&] {
        Form1->RadioButton3->setChecked(true);
        Form1->DateT->setDate(kSunday);
        Form1->DateTChange();
        modals.on("Form25", [&](pf::Form&) {
            plant->addPosition(plant->petrova, kMonday, 3, 5);   // entered meanwhile
            return pf::ModalResult::Cancel;
        });
        // Button5 opens Form25, whose handler cancels it at once.
        Form1->Button5->click();
        EXPECT_EQ(Form1->DateT->date(), kMonday);
        EXPECT_TRUE(Form1->RadioButton3->isChecked());
        EXPECT_EQ(Form1->DBGrid2->dataSource(), Form1->DataSource3);
        EXPECT_EQ(DataModule6->Smena3->recordCount(), 1);
    });
}

// A double-click flips the current row's mark: "no" becomes "ok", "ok" becomes "no", "да" becomes
// "no" and an empty mark becomes "ok". After the rewrite the same record stays current.
TEST_F(JournalWindowTest, DoubleClickTogglesTheMarkAndKeepsTheRow)
{
    const int a = plant->addPosition(plant->ivanov, kMonday, 1, 1, 1, 0, "no");
    const int b = plant->addPosition(plant->petrova, kMonday, 1, 1, 1, 0, "да");
    const int extra = db->scalar("insert into accounts_dep.person(fio) values ('Яковлев Я.Я.') returning id").toInt();
    const int c = plant->addPosition(extra, kMonday, 1, 1, 1, 0, "");
    // Reads the stored mark of a position straight from the table, bypassing the client's queries.
    auto mark = [&](int id) {
        return db->scalar(QString("select ok from accounts_dep.smena where id=%1").arg(id)).toString();
    };
    inJournal(kMonday, [&] {
        pf::Query* q = DataModule6->Smena1;
        // Record numbers start at 1, so record 1 is grid row 0 (Иванов, by name order).
        q->setRecNo(1);
        Form1->DBGrid2DblClick();
        EXPECT_EQ(mark(a), "ok");
        EXPECT_EQ(q->recNo(), 1);
        EXPECT_EQ(okColour(0), QColor(0, 128, 0));
        Form1->DBGrid2DblClick();
        EXPECT_EQ(mark(a), "no");
        EXPECT_EQ(okColour(0), QColor(255, 0, 0));
        q->setRecNo(2);
        Form1->DBGrid2DblClick();
        EXPECT_EQ(mark(b), "no");
        EXPECT_EQ(q->recNo(), 2);
        // Record 2 is grid row 1, and the selection stays on it after the requery.
        EXPECT_EQ(Form1->DBGrid2->currentIndex().row(), 1);   // the grid still selects it
        q->setRecNo(3);
        Form1->DBGrid2DblClick();
        EXPECT_EQ(mark(c), "ok");
        // In shift 1 the double-click acts on Smena1 and records it as CurQuery.
        EXPECT_EQ(Form1->CurQuery, q);
    });
}

// The painted check: the green pixel count of the unselected row 0 is the reference. After the
// toggle, selected row 1 must show at least half that much green and no red, so the selection
// highlight does not hide the mark colour.
TEST_F(JournalWindowTest, ToggledMarkIsPaintedGreenOnTheSelectedRow)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 1, 1, 0, "ok");
    plant->addPosition(plant->petrova, kMonday, 1, 1, 1, 0, "no");
    inJournal(kMonday, [&] {
        // Gives the cells enough size to paint a countable number of pixels.
        Form1->DBGrid2->resize(1200, 300);
        DataModule6->Smena1->setRecNo(2);
        const int green = paintedOk(0, QColor(0, 128, 0));   // Иванов's mark, not selected
        // More than 10 green pixels proves the cell was painted at all.
        ASSERT_GT(green, 10);
        EXPECT_GE(paintedOk(1, QColor(255, 0, 0)), green / 2);
        Form1->DBGrid2DblClick();
        ASSERT_EQ(Form1->DBGrid2->currentIndex().row(), 1);
        EXPECT_GE(paintedOk(1, QColor(0, 128, 0)), green / 2);
        EXPECT_EQ(paintedOk(1, QColor(255, 0, 0)), 0);
    });
}

// With the master's word the double-click leaves the stored mark unchanged.
TEST_F(JournalWindowTest, MastersDoubleClickChangesNothing)
{
    const int a = plant->addPosition(plant->ivanov, kMonday, 1, 1, 1, 0, "no");
    inJournal(
        kMonday,
        [&] {
            Form1->DBGrid2DblClick();
            EXPECT_EQ(db->scalar(QString("select ok from accounts_dep.smena where id=%1").arg(a)).toString(), "no");
        },
        build::kWordMaster);
}

TEST_F(JournalWindowTest, DoubleClickOnAnEmptyShiftDoesNothing)
{
    // With no rows in shift 1, the double-click must run without error or message.
    inJournal(kMonday, [&] { Form1->DBGrid2DblClick(); });
}

// Deleting positions, with the timesheet day cell kept up to date.
class DeletePositionTest : public JournalWindowTest {
protected:
    // Value of column d<day> in the June 2024, shift 1 timesheet row of a worker.
    QVariant cell(int worker, int day)
    {
        return db->scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and smena=1 and month=6 and "
                                  "year=2024")
                              .arg(day)
                              .arg(worker));
    }
};

// Button3 is the delete command; with no rows it asks nothing.
TEST_F(DeletePositionTest, EmptyJournalAsksNothing)
{
    inJournal(kMonday, [&] { Form1->Button3->click(); });
    EXPECT_TRUE(messages.shown().empty());
}

// Answering No leaves both the position and its eight-hour cell d3 untouched.
TEST_F(DeletePositionTest, AnsweringNoKeepsEverything)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 8);
    db->exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d3) values (1, %1, 6, 2024, 8)")
                 .arg(plant->ivanov));
    inJournal(kMonday, [&] {
        messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::No);
        Form1->Button3->click();
        // The question offers Yes and No.
        EXPECT_EQ(messages.shown().back().buttons, pf::MsgButtons::YesNo);
        EXPECT_EQ(DataModule6->Smena1->recordCount(), 1);
    });
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
    EXPECT_EQ(cell(plant->ivanov, 3).toInt(), 8);
}

// kMonday is the 3rd, so deleting its only position sets d3 to 0 (a zero, not a null), while d4,
// filled by the next day's position, keeps its 7.
TEST_F(DeletePositionTest, DeletingTheLastPositionZeroesOnlyThatDay)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 8);
    plant->addPosition(plant->ivanov, kMonday.addDays(1), 1, 7);
    db->exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d3, d4) values (1, %1, 6, 2024, 8, 7)")
                 .arg(plant->ivanov));
    inJournal(kMonday, [&] {
        messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
        Form1->Button3->click();
        EXPECT_TRUE(DataModule6->Smena1->isEmpty());
    });
    EXPECT_EQ(cell(plant->ivanov, 3), QVariant(0));
    EXPECT_EQ(cell(plant->ivanov, 4).toInt(), 7);
}

// Two positions share day 3, and the cell holds their sum of 7. Deleting record 2 must leave 7
// minus that record's hours, read before the click because the row order is not fixed here.
TEST_F(DeletePositionTest, DeletingOneOfTwoLeavesTheOthersHours)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 4);
    plant->addPosition(plant->ivanov, kMonday, 1, 3, 20);
    db->exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d3) values (1, %1, 6, 2024, 7)")
                 .arg(plant->ivanov));
    inJournal(kMonday, [&] {
        messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
        DataModule6->Smena1->setRecNo(2);
        const int hoursLeft = 7 - DataModule6->Smena1->fieldByName("time").asInteger();
        Form1->Button3->click();
        EXPECT_EQ(cell(plant->ivanov, 3).toInt(), hoursLeft);
    });
}

// Renaming h_tabel away makes the cell upkeep fail after the delete. The error box names the
// table, the client keeps running, and the smena row is still there, so the delete was undone.
TEST_F(DeletePositionTest, FailedUpkeepUndoesTheDelete)
{
    plant->addPosition(plant->ivanov, kMonday, 1, 8);
    inJournal(kMonday, [&] {
        db->exec("alter table accounts_dep.h_tabel rename to h_tabel_away");
        messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
        messages.expectError("h_tabel");
        Form1->Button3->click();
        EXPECT_FALSE(pf::Application::terminated());
        // Restored inside the window so that the count and the teardown that follow see the table
        // again.
        db->exec("alter table accounts_dep.h_tabel_away rename to h_tabel");
    });
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
}

}   // namespace
