/*
 * Tests of the shift position dialog, driven through the journal window. Each test seeds
 * accounts_dep.smena and h_tabel rows directly in the database. It then opens the dialog with a
 * journal command whose modal handler runs the test body while the dialog is shown, and finally
 * checks the rows and timesheet cells left behind. The fixture builds the plant data after the
 * base client setup, and its helpers insert journal rows and read timesheet cells. The last tests
 * add a second client on a connection of its own to exercise simultaneous saves, rows changed or
 * deleted underneath the dialog, and lock bounds against a month rebuild.
 */
#include "kit/journal_fixture.h"
#include "kit/picks.h"
#include "kit/position_steps.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "catalogues/price_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/journal_rows.h"
#include "domain/month_rebuild.h"
#include "journal/hours_dialog.h"
#include "journal/shift_position_dialog.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>

#include <thread>

namespace {

// The journal day of every test; it matches the '2024-06-03' literal written by position() and the
// month=6, year=2024 filter of cell().
const QDate kMonday(2024, 6, 3);

// Each test gets the plant fixture and a PositionDialog driver bound to the same modal hooks, so
// dialog steps answer the pickers and questions the dialog raises.
class ShiftPositionTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        // Created after the base SetUp because the fixture needs the database that SetUp opens.
        plant = std::make_unique<JournalFixture>(*db);
    }
    // Runs `inDialog` inside the position dialog opened by a journal command.
    void inDialog(QAction* command, std::function<void()> inDialog)
    {
        // The body is captured by value, so the handler keeps a valid copy after this call
        // returns, while the dialog is still running.
        modals.on("Form11", [inDialog](pf::Form&) {
            inDialog();
            return pf::ModalResult::None;
        });
        command->trigger();
    }
    void inDialog(QPushButton* command, std::function<void()> inDialog)
    {
        // Same as the action overload, for commands that are push buttons.
        modals.on("Form11", [inDialog](pf::Form&) {
            inDialog();
            return pf::ModalResult::None;
        });
        command->click();
    }
    // Inserts one journal row for the fixture's product and operation on the test day, shift 1,
    // not yet confirmed ('no'), and returns its id. A negative worker stands for Иванов, so most
    // tests need not pass one.
    int position(double price, int quantity, int defects, int hours, int worker = -1)
    {
        return db
            ->scalar(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time, "
                             "ok) values (%1, %2, %3, %4, %5, %6, '2024-06-03', 1, %7, 'no') returning id")
                         .arg(worker < 0 ? plant->ivanov : worker)
                         .arg(plant->product)
                         .arg(plant->operation)
                         .arg(pf::sql::number(price))
                         .arg(quantity)
                         .arg(defects)
                         .arg(hours))
            .toInt();
    }
    // Reads d3 from a worker's June 2024 timesheet row for one shift. With no such row the
    // QVariant is null and toInt() gives 0, so "0" covers both a cleared cell and a missing row.
    QVariant cell(int worker, int shift = 1)
    {
        return db->scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1 and smena=%2 and month=6 and "
                                  "year=2024")
                              .arg(worker)
                              .arg(shift));
    }

    std::unique_ptr<JournalFixture> plant;
    // Drives Form11 through the same modal hooks the tests register their handlers on.
    kit::PositionDialog dialog{modals};
};

TEST_F(ShiftPositionTest, NewPositionTakesTheFactoredPriceAndItsHoursReachTheTimesheet)
{
    inJournal(kMonday, [&] {
        // Set before the dialog opens: the saved row then carries shift 4 and is priced as a day
        // off, as the expectations at the end show.
        Form1->CBox1->setChecked(true);
        Form1->RadioButton4->setChecked(true);
        inDialog(Form1->Button1, [&] {
            EXPECT_EQ(Form11->caption(), "Заведение новой позиции (11)");
            EXPECT_EQ(Form11->DTimeP->date(), kMonday);
            EXPECT_EQ(Form11->Edit4->text(), "0");
            EXPECT_EQ(Form11->Edit6->text(), "0");
            EXPECT_FALSE(Form11->CheckBox1->isEnabled());
            // Picking the worker and operation fills the read-only name fields; the colour field
            // stays disabled because this operation is not a painting one.
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(plant->operation);
            EXPECT_EQ(Form11->Edit1->text(), "Иванов И.И.");
            EXPECT_EQ(Form11->Edit2->text(), "КС-12; Формовка; Готовая продукция");
            EXPECT_FALSE(Form11->Edit5->isEnabled());
            dialog.typeQuantity("10");
            dialog.typeDefects("2");
            dialog.typeHours("8");
            // Leaving the hours field is what recomputes the norm, price and sum fields checked
            // below.
            dialog.leaveHours();
            EXPECT_EQ(Form11->Edit8->text(), "10");   // lowest norm
            EXPECT_EQ(Form11->Edit7->text(), "30");   // day off in overtime
            // 300 is the price 30 times the quantity 10.
            EXPECT_EQ(Form11->Edit9->text(), "300");
            dialog.save();
            // After a save, Enter finds Button1 disabled, so the second save below writes no
            // second row, as the count of 1 confirms.
            EXPECT_FALSE(Form11->Button1->isEnabled());   // Enter saves nothing more
            EXPECT_FALSE(Form11->Edit1->isEnabled());
            EXPECT_TRUE(Form11->CheckBox1->isEnabled());
            dialog.save();
            dialog.leave();
        });
        // The journal's query already lists the new row before the dialog's caller returns.
        EXPECT_EQ(DataModule6->Smena4->recordCount(), 1);
    });
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
    // One concatenated string checks price, quantity, defects, hours, shift, colour and the 'no'
    // flag at once; the shift is 4, not the window's 1.
    EXPECT_EQ(db->scalar("select cena::text || '/' || kol_vo || '/' || brak || '/' || time || '/' || smena || '/' || "
                         "color || '/' || ok from accounts_dep.smena")
                  .toString(),
              "30/10/2/8/4/0/no");
    // The hours land in the timesheet cell of shift 4, the shift the position was saved with.
    EXPECT_EQ(cell(plant->ivanov, 4).toInt(), 8);
}

// The dialog reads nothing of the journal window: the shift and day-off mark
// it is opened with price the operation and shift the position.
TEST_F(ShiftPositionTest, PricesAndSavesForTheShiftItIsOpenedWith)
{
    inJournal(kMonday, [&] {
        // The journal window sits on shift 1, but the dialog below is opened for shift 4 on a day
        // off.
        EXPECT_EQ(Form1->CurSmena, 1);   // a working day's first shift on the journal window
        // The handler is registered before openNew, because openNew runs the dialog modally and
        // only returns once the dialog closes.
        modals.on("Form11", [&](pf::Form&) {
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(plant->operation);
            EXPECT_EQ(Form11->Edit7->text(), "30");   // day off in overtime
            dialog.typeQuantity("10");
            dialog.typeHours("8");
            dialog.save();
            dialog.leave();
            return pf::ModalResult::None;
        });
        // Date, shift and day-off mark are passed directly, so the saved row's shift 4 and price
        // 30 come only from these arguments.
        Form11->openNew(kMonday, 4, true);
    });
    EXPECT_EQ(db->scalar("select cena::text || '/' || smena || '/' || data from accounts_dep.smena").toString(),
              "30/4/2024-06-03");
}

TEST_F(ShiftPositionTest, RefusesEmptyFieldsDefectsAboveQuantityAndCopies)
{
    // The existing row that the copy below duplicates and the change below edits.
    position(12.5, 10, 0, 8);
    inJournal(kMonday, [&] {
        inDialog(Form1->Button1, [&] {
            // Each expected message is registered before the save that raises it; an unexpected
            // one fails the test.
            messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
            dialog.save();
            dialog.pickWorker("Петрова А.С.");
            dialog.pickOperation(plant->operation);
            dialog.typeQuantity("3");
            // Four defects against a quantity of three is refused, and the dialog stays unsaved
            // (Button1 still enabled).
            dialog.typeDefects("4");
            messages.expect("Брак не может быть больше количества!", "Ошибка", pf::MsgIcon::Error);
            dialog.save();
            EXPECT_TRUE(Form11->Button1->isEnabled());
            dialog.leave();
        });
        // N21 opens the dialog as a copy (Tag 3) of the current row; saving it unchanged matches
        // the existing row, so it is refused as a duplicate.
        inDialog(Form1->N21, [&] {
            EXPECT_EQ(Form11->Tag, 3);
            EXPECT_EQ(Form11->caption(), "Изменение данных о позиции (11)");
            messages.expect("Позиция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
            dialog.save();
            dialog.leave();
        });
        // The dialog's Tag is back to 0 once it has closed.
        EXPECT_EQ(Form11->Tag, 0);
        inDialog(Form1->Button2, [&] {
            EXPECT_EQ(Form11->Edit3->text(), "10");
            // Saving a changed row compares it against other rows only, so its own unchanged
            // values pass.
            dialog.save();   // unchanged: its own row is no duplicate
            EXPECT_FALSE(Form11->Button1->isEnabled());
            dialog.leave();
        });
    });
    // Neither the refused new position nor the refused copy was written; only the seeded row
    // remains.
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
}

TEST_F(ShiftPositionTest, MovingAPositionToAnotherWorkerFixesBothCells)
{
    position(12.5, 10, 0, 8);
    // Ivanov's cell starts with the position's 8 hours, so the move must take them off him.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, smena, d3) values (%1, 6, 2024, 1, 8)")
                 .arg(plant->ivanov));
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            dialog.pickWorker("Петрова А.С.");
            dialog.save();
            dialog.leave();
        });
    });
    // Changing the worker moves the hours: the old worker's cell drops to 0 and the new one gets
    // 8.
    EXPECT_EQ(cell(plant->ivanov).toInt(), 0);
    EXPECT_EQ(cell(plant->petrova).toInt(), 8);
}

TEST_F(ShiftPositionTest, ColourBelongsToPaintingOperationsOnly)
{
    // A new operation kind and a priced operation of that kind on the fixture's product, so the
    // dialog treats it as a painting operation.
    const int painting = db->scalar("insert into accounts_dep.vid_oper(vid) values ('Покраска') returning id").toInt();
    const int paint = db->scalar(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 0, %2) "
                                         "returning id")
                                     .arg(painting)
                                     .arg(plant->product))
                          .toInt();
    db->exec(QString("insert into accounts_dep.norm(o_id, norma, prize, price) values (%1, 1, 0, 3)").arg(paint));
    inJournal(kMonday, [&] {
        inDialog(Form1->Button1, [&] {
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(paint);
            EXPECT_TRUE(Form11->Edit5->isEnabled());
            dialog.typeQuantity("5");
            messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
            // With a painting operation the colour becomes a required field, so this save is
            // refused.
            dialog.save();   // a painting operation needs its colour
            dialog.typeColour("7");
            // Switching back to a non-painting operation disables and clears the colour typed
            // above, so the saved row carries colour 0.
            dialog.pickOperation(plant->operation);
            EXPECT_FALSE(Form11->Edit5->isEnabled());
            EXPECT_EQ(Form11->Edit5->text(), "");
            dialog.save();
            dialog.leave();
        });
    });
    EXPECT_EQ(db->scalar("select color from accounts_dep.smena").toInt(), 0);
}

TEST_F(ShiftPositionTest, PriceIsWrittenWithFourDecimalsHalvesToEven)
{
    // 0.03125 has a 5 in the fifth decimal; rounding half to even keeps the fourth decimal 2 as it
    // is, giving 0.0312 rather than 0.0313.
    position(0.03125, 10, 0, 8);
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            // The rounded price is already shown when the dialog opens on the row, and it is
            // written back as shown.
            EXPECT_EQ(Form11->Edit7->text(), "0.0312");
            dialog.save();
            dialog.leave();
        });
    });
    EXPECT_EQ(db->scalar("select cena::text from accounts_dep.smena").toString(), "0.0312");
}

// The position pays price 2 for 10 pieces in 8 hours; a helper gets 0.7 × 10 × 2 ÷ 8 = 1.75 per
// hour.
TEST_F(ShiftPositionTest, AHelperGetsSeventyPercentPerHourAndAJournalRow)
{
    position(2, 10, 0, 8);
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            // The position is saved first; only a saved position lets the helper checkbox be used.
            dialog.save();
            Form11->CheckBox1->setChecked(true);
            dialog.addHelper("Петрова А.С.", "4");
            ASSERT_EQ(Form11->person->recordCount(), 1);
            // The scratch row holds the helper's total: 4 hours × 1.75 = 7.
            EXPECT_EQ(Form11->person->fieldByName("f_count").asFloat(), 7.0);   // 4 h × 1.75
            dialog.saveHelpers();
            // Saving the helpers closes the dialog with Ok.
            EXPECT_EQ(Form11->modalResult(), pf::ModalResult::Ok);
        });
    });
    // With no scratch row left, the scalar is empty; saving the helpers removed their scratch
    // rows.
    EXPECT_EQ(db->scalar("select f_count from accounts_dep.person_temp").toString(), "");
    // The helper's journal row carries the total 7 as price, quantity 1, no defects and the
    // helper's 4 hours, on the position's product.
    EXPECT_EQ(db->scalar(QString("select cena::text || '/' || kol_vo || '/' || brak || '/' || time || '/' || i_id "
                                 "from accounts_dep.smena where o_id=7779 and w_id=%1")
                             .arg(plant->petrova))
                  .toString(),
              QString("7/1/0/4/%1").arg(plant->product));
    // The helper's hours also reach his timesheet cell.
    EXPECT_EQ(cell(plant->petrova).toInt(), 4);
}

TEST_F(ShiftPositionTest, DefectsLowerTheHelpersPayAndTwoHelpersMakeTwoRows)
{
    const int sidorov = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
    // Ten pieces with two defects: only the eight good ones count toward the helpers' rate.
    position(2, 10, 2, 8);
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            dialog.save();
            Form11->CheckBox1->setChecked(true);
            dialog.addHelper("Петрова А.С.", "4");
            dialog.addHelper("Сидоров С.С.", "2");
            EXPECT_EQ(Form11->DBGrid1->gridModel()->rowCount(), 2);
            // Two helpers produce two journal rows and two timesheet cells; after the save no
            // scratch rows remain.
            dialog.saveHelpers();
        });
    });
    EXPECT_EQ(db->count("accounts_dep.person_temp"), 0);
    // 0.7 × (10 − 2) × 2 ÷ 8 = 1.4 per hour.
    EXPECT_DOUBLE_EQ(
        db->scalar(QString("select cena from accounts_dep.smena where w_id=%1").arg(plant->petrova)).toDouble(), 5.6);
    EXPECT_DOUBLE_EQ(db->scalar(QString("select cena from accounts_dep.smena where w_id=%1").arg(sidorov)).toDouble(),
                     2.8);
    EXPECT_EQ(cell(plant->petrova).toInt(), 4);
    EXPECT_EQ(cell(sidorov).toInt(), 2);
}

TEST_F(ShiftPositionTest, UnsavedHelpersGoWithTheDialogOrAsNewAsks)
{
    position(2, 10, 0, 8);
    inJournal(kMonday, [&] {
        // Closed without "Сохранить": the scratch rows are dropped.
        inDialog(Form1->Button2, [&] {
            dialog.save();
            Form11->CheckBox1->setChecked(true);
            dialog.addHelper("Петрова А.С.", "4");
            // The helper exists only as a scratch row until "Сохранить".
            EXPECT_EQ(db->count("accounts_dep.person_temp"), 1);
            dialog.leave();
        });
        // Leaving the dialog removed the unsaved scratch row.
        EXPECT_EQ(db->count("accounts_dep.person_temp"), 0);

        // "Новый" with unsaved helpers asks first: No drops them, Yes writes them; in both cases
        // the dialog clears for a new position.
        for (pf::MsgResult answer : {pf::MsgResult::No, pf::MsgResult::Yes}) {
            inDialog(Form1->Button2, [&] {
                dialog.save();
                Form11->CheckBox1->setChecked(true);
                dialog.addHelper("Петрова А.С.", "4");
                messages.expect("Данные о подсобных рабочих не сохранены. Сохранить?", "Удаление", pf::MsgIcon::Warning,
                                answer);
                dialog.next();
                EXPECT_EQ(Form11->modalResult(), pf::ModalResult::None);   // still open for a new position
                EXPECT_EQ(Form11->caption(), "Заведение новой позиции (11)");
                EXPECT_EQ(Form11->Edit1->text(), "");
                // The cleared dialog keeps the journal day as its date.
                EXPECT_EQ(Form11->DTimeP->date(), kMonday);
                EXPECT_TRUE(Form11->Button1->isEnabled());
                EXPECT_EQ(db->count("accounts_dep.person_temp"), 0);
                dialog.leave();
            });
            // Only the Yes answer left a helper's journal row.
            EXPECT_EQ(db->count("accounts_dep.smena where o_id=7779"), answer == pf::MsgResult::Yes ? 1 : 0);
        }
    });
}

TEST_F(ShiftPositionTest, HelpersNeedAPositionWithHours)
{
    // A position with 0 hours cannot spread pay per hour, so the dialog refuses to take helpers
    // for it.
    position(2, 10, 0, 0);
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            dialog.save();
            messages.expect("Время должно быть больше 0", "Ошибка", pf::MsgIcon::Error);
            // A real mouse press, not setChecked, so the dialog's own press handling runs and
            // shows the error.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(Form11->CheckBox1, &press);
            // The refused press leaves the box unchecked and the add-helper button disabled.
            EXPECT_FALSE(Form11->CheckBox1->isChecked());
            EXPECT_FALSE(Form11->Button5->isEnabled());
            dialog.leave();
        });
    });
}

TEST_F(ShiftPositionTest, HelpersBelongToThePositionNowInTheDialog)
{
    // Two rows for different workers, so the dialog opened on the second must not carry the first
    // one's helpers.
    const int first = position(2, 10, 0, 8);
    const int second = position(3, 5, 0, 4, plant->petrova);
    inJournal(kMonday, [&] {
        // A helper added to the first position, then left with "Выход".
        ASSERT_TRUE(Form1->CurQuery->locate("id", first));
        inDialog(Form1->Button2, [&] {
            dialog.save();
            Form11->CheckBox1->setChecked(true);
            dialog.addHelper("Петрова А.С.", "4");
            // "Выход" leaves this helper unsaved.
            dialog.leave();
        });
        // Another row, changed or copied: no helper listed, "Новый" asks nothing.
        ASSERT_TRUE(Form1->CurQuery->locate("id", second));
        // Both the change button and the copy action are tried; the QObject pointers let one loop
        // hold both kinds of command.
        for (QObject* command : {static_cast<QObject*>(Form1->Button2), static_cast<QObject*>(Form1->N21)}) {
            modals.on("Form11", [&](pf::Form&) {
                EXPECT_EQ(Form11->DBGrid1->gridModel()->rowCount(), 0);
                // No helper listed and no saved id: the dialog starts without the first position's
                // scratch state.
                EXPECT_EQ(Form11->SavedId, 0);
                dialog.next();   // an unexpected question fails the test
                dialog.leave();
                return pf::ModalResult::None;
            });
            // qobject_cast tells the button from the action and fires each the way it is meant to
            // be fired.
            if (auto* button = qobject_cast<QPushButton*>(command))
                button->click();
            else
                static_cast<QAction*>(command)->trigger();
        }
    });
    // The unsaved helper never became a journal row, and its scratch row is gone.
    EXPECT_EQ(db->count("accounts_dep.smena where o_id=7779"), 0);
    EXPECT_EQ(db->count("accounts_dep.person_temp"), 0);
}

TEST_F(ShiftPositionTest, AFractionalQuantityIsKeptOnChangeAndCopy)
{
    const int id = position(2, 10, 0, 8);
    // position() only takes whole quantities, so 2.5 is written directly to the row.
    db->exec(QString("update accounts_dep.smena set kol_vo=2.5 where id=%1").arg(id));
    inJournal(kMonday, [&] {
        inDialog(Form1->Button2, [&] {
            EXPECT_EQ(Form11->Edit3->text(), "2.5");
            // The sum 5 is 2.5 pieces × price 2.
            EXPECT_EQ(Form11->Edit9->text(), "5");
            dialog.typeHours("6");
            dialog.save();
            EXPECT_FALSE(Form11->Button1->isEnabled());   // saved
            dialog.leave();
        });
        // A copy given to another worker keeps the fractional quantity and the price.
        inDialog(Form1->N21, [&] {
            dialog.pickWorker("Петрова А.С.");
            dialog.save();
            EXPECT_FALSE(Form11->Button1->isEnabled());
            dialog.leave();
        });
    });
    // The change kept 2.5 and stored the new 6 hours.
    EXPECT_EQ(
        db->scalar(QString("select kol_vo || '/' || time from accounts_dep.smena where id=%1").arg(id)).toString(),
        "2.5/6");
    EXPECT_EQ(
        db->scalar(QString("select kol_vo || '/' || cena from accounts_dep.smena where w_id=%1").arg(plant->petrova))
            .toString(),
        "2.5/2");
}

TEST_F(ShiftPositionTest, AnOperationPricedAtZeroIsRefusedByName)
{
    // A new operation is listed with its placeholder norm at price 0.
    const int fresh = db->scalar(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 0, %2) "
                                         "returning id")
                                     .arg(plant->kind)
                                     .arg(plant->product))
                          .toInt();
    db->exec(QString("insert into accounts_dep.norm(o_id, norma, prize, price) values (%1, 0, 0, 0)").arg(fresh));
    inJournal(kMonday, [&] {
        inDialog(Form1->Button1, [&] {
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(fresh);
            dialog.typeQuantity("10");
            // The message names the operation, so the user knows which norm to enter.
            messages.expect("У операции \"КС-12; Формовка; Готовая продукция\" нет расценки (цена 0). Позиция не "
                            "записана: внесите норматив операции и выберите её снова.",
                            "Ошибка", pf::MsgIcon::Error);
            dialog.save();
            EXPECT_TRUE(Form11->Button1->isEnabled());
            dialog.leave();
        });
    });
    // Nothing is written for a zero-priced operation.
    EXPECT_EQ(db->count("accounts_dep.smena"), 0);
}

TEST_F(ShiftPositionTest, CopyIsReachableThroughAccessibility)
{
    position(2, 10, 0, 8);
    inJournal(kMonday, [&] {
        // The add button's accessible interface exposes the copy command as its single menu-item
        // child.
        QAccessibleInterface* add = QAccessible::queryAccessibleInterface(Form1->Button1);
        ASSERT_EQ(add->childCount(), 1);
        QAccessibleInterface* copy = add->child(0);
        EXPECT_EQ(copy->text(QAccessible::Name), "Копия");
        EXPECT_EQ(copy->role(), QAccessible::MenuItem);
        EXPECT_EQ(copy->parent(), add);
        // The add button also lists "Копия" among its actions, so tools can reach it without the
        // child.
        EXPECT_TRUE(add->actionInterface()->actionNames().contains("Копия"));
        bool opened = false;
        modals.on("Form11", [&](pf::Form&) {
            opened = true;
            EXPECT_EQ(Form11->Tag, 3);
            dialog.leave();
            return pf::ModalResult::None;
        });
        // Pressing the child through accessibility opens the dialog as a copy, Tag 3, just as N21
        // does.
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(opened);
    });
}

// Another client on a connection of its own, as a second foreman's client.
struct OtherClient {
    // Connects its own data module to the test database, so its work runs in a server session
    // apart from the client under test.
    explicit OtherClient(kit::TestDatabase& db)
    {
        data.ADO_DB->setConnectionString(db.connectionString());
        data.ADO_DB->open();
    }
    // Returns the first column of the first row, or an empty string when the query yields no rows.
    QString read(const QString& sql)
    {
        pf::Query q;
        q.setConnection(data.ADO_DB);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QString() : q.value(0, 0).toString();
    }
    TDataModule6 data;
};

// Finds this client's backend pid over its own connection, then reads its state through the test
// database connection; "idle" means no transaction is open.
QString clientSessionState(kit::TestDatabase& db)
{
    pf::Query pid;
    pid.setConnection(DataModule6->ADO_DB);
    pid.setSql("select pg_backend_pid()");
    pid.open();
    return db.scalar("select state from pg_stat_activity where pid=" + pid.value(0, 0).toString()).toString();
}

// With the server slowed a little, another client's save of the same
// position is still under way when "Запись" is pressed: the second waits for
// it and is refused as a duplicate, so the worker is paid once.
TEST_F(ShiftPositionTest, TwoClientsSavingOnePositionAtOnceStoreItOnce)
{
    // Every insert into smena sleeps 0.3 seconds inside its trigger, so the other client's insert
    // is still in progress while this dialog saves.
    db->exec("create function accounts_dep.slow_insert() returns trigger language plpgsql as $$ begin perform "
             "pg_sleep(0.3); return new; end $$");
    db->exec("create trigger slow_insert before insert on accounts_dep.smena for each row execute function "
             "accounts_dep.slow_insert()");
    inJournal(kMonday, [&] {
        inDialog(Form1->Button1, [&] {
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(plant->operation);
            dialog.typeQuantity("10");
            dialog.typeHours("8");
            // The other client saves exactly the values the dialog holds, price 10 and the
            // window's shift, so the two saves collide.
            position::Values same;
            same.worker = plant->ivanov;
            same.product = plant->product;
            same.operation = plant->operation;
            same.quantity = "10";
            same.hours = 8;
            same.price = 10;
            same.date = kMonday;
            same.shift = Form1->CurSmena;
            same.entered = kMonday;
            std::string error;
            position::Outcome outcome = position::Outcome::Duplicate;
            // The other save runs on its own thread; exceptions are caught there, because one
            // leaving a std::thread would terminate the test process.
            std::thread other([&] {
                try {
                    OtherClient client(*db);
                    qint64 id = 0;
                    outcome = position::insert(client.data, same, id);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            });
            // Spins for up to 10 seconds until some session of this database sleeps in the
            // trigger, that is, until the other insert has begun.
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() &&
                   db->count("pg_stat_activity where datname=current_database() and wait_event='PgSleep'") == 0) { }
            messages.expect("Позиция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
            // This save waits for the other insert and then finds the row, so it is refused as a
            // duplicate.
            dialog.save();
            other.join();
            EXPECT_EQ(error, "");
            // The thread's save won, and the dialog stays unsaved.
            EXPECT_EQ(int(outcome), int(position::Outcome::Saved));
            EXPECT_TRUE(Form11->Button1->isEnabled());
            dialog.leave();
        });
    });
    // One row and one 8-hour cell: the worker is paid once.
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
    EXPECT_EQ(cell(plant->ivanov).toInt(), 8);
}

// Two foremen change one journal row: the second "Запись" is refused, the
// dialog shows the row as the first left it, and a save after that writes
// what the user now sees. A row deleted meanwhile closes the dialog.
TEST_F(ShiftPositionTest, ARowChangedOrDeletedByAnotherForemanSinceItWasOpenedIsNotOverwritten)
{
    const int id = position(12.5, 10, 0, 8);
    // A second row for Petrova, deleted by another client while the dialog is open on it.
    const int gone = plant->addPosition(plant->petrova, kMonday, 1, 2, 4, 0, "no", plant->bareOperation);
    // Both cells start from their rows' hours, so the checks at the end show which saves moved
    // them.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, smena, d3) values (%1, 6, 2024, 1, 8), "
                     "(%2, 6, 2024, 1, 2)")
                 .arg(plant->ivanov)
                 .arg(plant->petrova));
    inJournal(kMonday, [&] {
        ASSERT_TRUE(DataModule6->Smena1->locate("id", id));
        inDialog(Form1->Button2, [&] {
            // The first foreman makes it 12 pieces in 6 hours.
            OtherClient first(*db);
            position::Values v;
            v.worker = plant->ivanov;
            v.product = plant->product;
            v.operation = plant->operation;
            v.quantity = "12";
            v.hours = 6;
            v.price = 12.5;
            v.date = kMonday;
            v.entered = kMonday;
            // The row's xmin, read by the first client, serves as the version that update compares
            // against.
            const position::Opened opened{
                id, first.read(QString("select xmin::text from accounts_dep.smena where id=%1").arg(id)),
                upkeep::ShiftCell{plant->ivanov, 1, kMonday}};
            // The first foreman's update commits before the dialog saves, so the dialog's copy of
            // the row is now out of date.
            ASSERT_EQ(int(position::update(first.data, opened, v)), int(position::Outcome::Saved));

            // The second, whose dialog still shows 10 pieces, moves it to Петрова with 20.
            EXPECT_EQ(Form11->Edit3->text(), "10");
            dialog.pickWorker("Петрова А.С.");
            dialog.typeQuantity("20");
            messages.expect("Позицию изменил другой пользователь, пока она была открыта. Ваши изменения не "
                            "записаны; в окне показаны её текущие данные.",
                            "Ошибка", pf::MsgIcon::Error);
            // While the refusal is shown, no transaction is open and the fields already show the
            // row as the first foreman left it.
            messages.whileShown([&] {
                EXPECT_FALSE(DataModule6->ADO_DB->inTransaction());
                EXPECT_EQ(Form11->Edit3->text(), "12");
            });
            dialog.save();
            EXPECT_TRUE(Form11->Button1->isEnabled());
            EXPECT_EQ(Form11->Edit1->text(), "Иванов И.И.");
            EXPECT_EQ(Form11->Edit3->text(), "12");
            EXPECT_EQ(Form11->Edit6->text(), "6");

            // A save after the reload compares against the new version and succeeds.
            dialog.typeQuantity("15");
            dialog.save();
            EXPECT_FALSE(Form11->Button1->isEnabled());   // saved
            dialog.leave();
        });

        ASSERT_TRUE(DataModule6->Smena1->locate("id", gone));
        inDialog(Form1->Button2, [&] {
            // The row disappears while the dialog is open on it; the save then reports the
            // deletion and closes the dialog.
            db->exec(QString("delete from accounts_dep.smena where id=%1").arg(gone));
            dialog.typeQuantity("5");
            messages.expect("Позицию удалил другой пользователь, пока она была открыта. Изменения не записаны.",
                            "Ошибка", pf::MsgIcon::Error);
            dialog.save();
            EXPECT_FALSE(Form11->isVisible());
        });
    });
    // The row keeps Ivanov, with the 15 saved last and the first foreman's 6 hours.
    EXPECT_EQ(
        db->scalar(QString("select w_id || '/' || kol_vo || '/' || time from accounts_dep.smena where id=%1").arg(id))
            .toString(),
        QString("%1/15/6").arg(plant->ivanov));
    EXPECT_EQ(db->count("accounts_dep.smena"), 1);
    // Ivanov's cell follows the 6 hours; the refused move to Петрова changed no cell.
    EXPECT_EQ(cell(plant->ivanov).toInt(), 6);
    // Petrova's 2 hours stay, since the deletion made by db->exec moved no cell.
    EXPECT_EQ(cell(plant->petrova).toInt(), 2);   // the deleting client keeps its own cell
}

// While the user reads that the position is a duplicate, the client holds no
// transaction, so another client can rebuild the month meanwhile.
TEST_F(ShiftPositionTest, NoTransactionStaysOpenWhileTheDuplicateIsTold)
{
    position(12.5, 10, 0, 8);
    inJournal(kMonday, [&] {
        // The copy of an identical row is refused as a duplicate.
        inDialog(Form1->N21, [&] {
            messages.expect("Позиция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
            messages.whileShown([&] {
                EXPECT_FALSE(DataModule6->ADO_DB->inTransaction());
                // The session is idle rather than idle in a transaction while the message is up.
                EXPECT_EQ(clientSessionState(*db), "idle");
                OtherClient rebuilding(*db);
                // With a 1-second lock bound, a rebuild blocked by this client would throw instead
                // of waiting.
                rebuilding.data.ADO_DB->execute("set lock_timeout = '1s'");
                EXPECT_NO_THROW(rebuild::shiftRows(rebuilding.data, 6, 2024));
            });
            dialog.save();
            dialog.leave();
        });
    });
    // No timesheet row was seeded, so the 8 hours can only come from the rebuild.
    EXPECT_EQ(cell(plant->ivanov).toInt(), 8);   // made by the rebuild
}

// A save behind a month rebuild waits only for the session's lock bound and
// then tells the user the month is busy; nothing of it is written.
TEST_F(ShiftPositionTest, ASaveBehindAMonthRebuildEndsWithTheBusyMessage)
{
    inJournal(kMonday, [&] {
        pf::Query bound;
        bound.setConnection(DataModule6->ADO_DB);
        bound.setSql("show lock_timeout");
        bound.open();
        // The client's sessions start with a 5-second lock bound.
        EXPECT_EQ(bound.value(0, 0).toString(), "5s");
        bound.close();
        // Shortened to 200 ms so the refused save comes back quickly.
        DataModule6->ADO_DB->execute("set lock_timeout = '200ms'");   // the same bound, shorter for the test

        OtherClient rebuilding(*db);
        // The rebuild runs inside a transaction that stays open while month is in scope, so its
        // locks last through the dialog below.
        pf::Transaction month(*rebuilding.data.ADO_DB);
        rebuild::shiftRows(rebuilding.data, 6, 2024);   // holds the month until its commit
        inDialog(Form1->Button1, [&] {
            dialog.pickWorker("Иванов И.И.");
            dialog.pickOperation(plant->operation);
            dialog.typeQuantity("10");
            dialog.typeHours("8");
            // The save gives up at the lock bound and shows the busy message instead of waiting
            // for the rebuild.
            messages.expectError("Позиция или месяц сейчас заняты другим пользователем");
            dialog.save();
            EXPECT_TRUE(Form11->Button1->isEnabled());
            dialog.leave();
        });
    });
    // Neither the journal row nor a timesheet row was written by the refused save.
    EXPECT_EQ(db->count("accounts_dep.smena"), 0);
    EXPECT_EQ(db->count("accounts_dep.h_tabel"), 0);
}

}   // namespace
