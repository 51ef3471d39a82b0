/*
 * Drives the worker catalogue window Form5 through the client UI, checking how it adds, edits and
 * deletes workers, refuses to delete workers that still have recorded work, filters rows with its
 * search box and serves other windows as a picker. Dialogs and message boxes are answered by
 * handlers registered with modals.on and messages.expect, so each handler has to be registered
 * before the click that opens its window. inCatalogue opens the list from the main menu, runs the
 * test body while it is shown and then cancels it. The database holds two workers at the start,
 * and the row counts below build on that.
 */
#include "catalogue_test.h"

#include "catalogues/nomenclature_group_list.h"
#include "catalogues/operation_kind_list.h"
#include "catalogues/price_list.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_dialog.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/hours_dialog.h"

namespace {

class WorkerListTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Two positions the worker dialog's combo box can offer by caption.
        db->exec("insert into hrms_staffpos.staffpos(s_caption) values ('Маляр'), ('Формовщик')");
    }
    // An invalid QVariant means no person row has that id, which the deletion checks rely on.
    QVariant fioOf(int id) { return db->scalar(QString("select fio from accounts_dep.person where id=%1").arg(id)); }
    QString positionOf(const QString& fio)
    {
        // The name goes through pf::sql::quote, so names holding an apostrophe can be looked up.
        return db->scalar("select s_staffpos_hl from accounts_dep.person where fio=" + pf::sql::quote(fio)).toString();
    }
    // Runs `inList` inside the catalogue opened from the main menu.
    void inCatalogue(std::function<void()> inList)
    {
        // Registered before the menu command, because N1Click shows the list modally and returns
        // only after this handler has cancelled it.
        modals.on("Form5", [inList](pf::Form&) {
            inList();
            return pf::ModalResult::Cancel;
        });
        Form1->N1Click();
    }
};

TEST_F(WorkerListTest, AddChangeAndDeleteAWorker)
{
    inClient([&] {
        inCatalogue([&] {
            EXPECT_EQ(Form5->Tag, 0);
            EXPECT_EQ(Form5->Button2->text(), "Изменить");
            EXPECT_FALSE(Form5->Button2->isDefault());
            // Registered before Button1 opens the new-worker dialog; returning None leaves closing
            // to the dialog's own OK button.
            modals.on("Form2", [&](pf::Form&) {
                EXPECT_EQ(Form2->caption(), "Заведение данных нового работника");
                Form2->Edit1->setText("  O'Brien J.  ");
                Form2->LCB_staffpos->setCurrentIndex(Form2->LCB_staffpos->findText("Маляр"));
                Form2->Button1->click();
                return pf::ModalResult::None;
            });
            Form5->Button1->click();
            // The name was typed with spaces around it and is found without them, so the saved
            // name is trimmed.
            EXPECT_EQ(positionOf("O'Brien J."), "Маляр");
            // The two starting workers plus the new one give 3 rows.
            EXPECT_EQ(Form5->DBGrid1->gridModel()->rowCount(), 3);

            // Change the second row: the dialog gets the trimmed name, the list returns to that row.
            DataModule6->Workers->setRecNo(2);
            // Read before the edit, so the dialog's prefilled text and the row's id can be checked
            // after it.
            const QString before = DataModule6->Workers->fieldByName("fio").asString();
            const int id = DataModule6->Workers->fieldByName("id").asInteger();
            modals.on("Form2", [&](pf::Form&) {
                EXPECT_EQ(Form2->caption(), "Изменение данных работника");
                EXPECT_EQ(Form2->Edit1->text(), before);
                Form2->Edit1->setText("Иванова И.И.");
                Form2->Button1->click();
                return pf::ModalResult::None;
            });
            Form5->Button2->click();
            EXPECT_TRUE(Form5->isVisible());   // the catalogue stays open after an edit
            EXPECT_EQ(fioOf(id).toString(), "Иванова И.И.");
            EXPECT_EQ(DataModule6->Workers->recNo(), 2);

            // Deleting the last row leaves the cursor on the new last row.
            DataModule6->Workers->last();
            const int last = DataModule6->Workers->fieldByName("id").asInteger();
            // Each expect answers one message box: No first, so the row must survive, then Yes,
            // which deletes it.
            messages.expect("Удалить работника?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::No);
            Form5->Button3->click();
            EXPECT_TRUE(fioOf(last).isValid());
            messages.expect("Удалить работника?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
            Form5->Button3->click();
            EXPECT_FALSE(fioOf(last).isValid());
            // With 3 rows and the third deleted, 2 rows remain and the cursor sits on row 2.
            EXPECT_EQ(DataModule6->Workers->recNo(), 2);
            EXPECT_EQ(DataModule6->Workers->recordCount(), 2);
        });
        EXPECT_FALSE(DataModule6->Workers->active());   // the opener closes the list
    });
}

TEST_F(WorkerListTest, AWorkerWithRecordedWorkIsNotDeleted)
{
    const QDate day(2024, 6, 3);
    // Inserts a bare person row and takes its id from the returning clause; the name is pasted
    // into the SQL without quoting, so names used here must not hold an apostrophe.
    auto worker = [&](const char* fio) {
        return db->scalar(QString("insert into accounts_dep.person(fio) values ('%1') returning id").arg(fio)).toInt();
    };
    // A shift-journal position for the fixture's first worker, the first of three kinds of record
    // that block a deletion.
    plant->addPosition(plant->ivanov, day, 1, 8);
    const int fitter = worker("Слесарев С.С.");
    plant->addEntry(fitter, 7777, plant->group, day, 8, 100);
    const int timed = worker("Табелев Т.Т.");
    const int idle = worker("Пустов П.П.");   // a timesheet row without hours keeps nobody
    // Both timesheet rows are for June 2024; the first has 8 hours on day 4, the second only 0 and
    // null, so only the first blocks deletion.
    db->exec(QString("insert into accounts_dep.h_tabel(smena, w_id, month, year, d3, d4) values (1, %1, 6, 2024, 0, "
                     "8), (1, %2, 6, 2024, 0, null)")
                 .arg(timed)
                 .arg(idle));
    // Each blocked worker paired with the error the delete button must show for them, in the order
    // the loop tries them.
    const std::pair<int, const char*> refusals[] = {
        {plant->ivanov, "У работника есть записи в журнале смен."},
        {fitter, "У работника есть записи в журнале хоз. работ."},
        {timed, "У работника есть часы в табеле."},
    };
    inClient([&] {
        inCatalogue([&] {
            // A refusal is an error box with no choice to answer, and the row stays.
            for (const auto& [id, message] : refusals) {
                ASSERT_TRUE(DataModule6->Workers->locate("id", id));
                messages.expect(QString::fromUtf8(message), "Удаление", pf::MsgIcon::Error);
                Form5->Button3->click();
            }
            // The two starting workers plus the three inserted here give 5, so none of the
            // refusals removed a row.
            EXPECT_EQ(DataModule6->Workers->recordCount(), 5);
            ASSERT_TRUE(DataModule6->Workers->locate("id", idle));
            messages.expect("Удалить работника?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
            Form5->Button3->click();
            EXPECT_EQ(DataModule6->Workers->recordCount(), 4);
        });
        // The journal still shows the position under the worker's name.
        DataModule6->Smena1->close();
        DataModule6->Smena1->open();
        ASSERT_EQ(DataModule6->Smena1->recordCount(), 1);
        EXPECT_EQ(DataModule6->Smena1->fieldByName("fio").asString(), "Иванов И.И.");
    });
    for (const auto& [id, message] : refusals)
        EXPECT_EQ(db->count(QString("cmn_contractor.person where id=%1").arg(id)), 1) << message;
    EXPECT_EQ(db->count(QString("accounts_dep.person where id=%1").arg(idle)), 0);
}

TEST_F(WorkerListTest, ABlankNameIsRefusedAndAChangeKeepsThePositionUnlessOneIsChosen)
{
    inClient([&] {
        inCatalogue([&] {
            modals.on("Form2", [&](pf::Form&) {
                // Only spaces, which are empty once trimmed, so the name must be refused.
                Form2->Edit1->setText("   ");
                messages.expect("ФИО нужно заполнить!", "Ошибка", pf::MsgIcon::Error);
                Form2->Button1->click();
                EXPECT_EQ(Form2->modalResult(), pf::ModalResult::None);   // left open
                return pf::ModalResult::Cancel;
            });
            Form5->Button1->click();
            // Still the two starting workers, so the cancelled dialog wrote nothing.
            EXPECT_EQ(db->count("accounts_dep.person"), 2);

            // Петрова is "Маляр"; a rename without touching "Должность" keeps it.
            ASSERT_TRUE(DataModule6->Workers->locate("fio", QString("Петрова А.С.")));
            modals.on("Form2", [&](pf::Form&) {
                EXPECT_EQ(Form2->LCB_staffpos->currentText(), "Маляр");
                // Index -1 clears the combo box selection, and that must not erase the stored
                // position.
                Form2->LCB_staffpos->setCurrentIndex(-1);
                Form2->Edit1->setText("Петрова-Сидорова А.С.");
                Form2->Button1->click();
                return pf::ModalResult::None;
            });
            Form5->Button2->click();
            EXPECT_EQ(positionOf("Петрова-Сидорова А.С."), "Маляр");
        });
    });
}

TEST_F(WorkerListTest, SearchFiltersByTheBeginningLiterallyAndArrowsMoveTheRow)
{
    // The names hold characters with meaning in SQL: an apostrophe and the pattern wildcards % and
    // _.
    for (const char* fio : {"Ивлев П.П.", "O'Brien J.", "%Процентов", "Ок_ов"})
        db->exec(QString("insert into accounts_dep.person(fio) values (%1)").arg(pf::sql::quote(fio)));
    inClient([&] {
        inCatalogue([&] {
            pf::Query* workers = DataModule6->Workers;
            Form5->Edit1->setText("Ив");
            // Only the two names starting with those letters are left, in grid order.
            EXPECT_EQ(columnTexts(Form5->DBGrid1, 0), QStringList({"Иванов И.И.", "Ивлев П.П."}));
            // Arrow keys typed into the search box move the grid cursor: Down goes from row 1 to
            // row 2, Up back to row 1.
            press(Form5->Edit1, Qt::Key_Down);
            EXPECT_EQ(workers->recNo(), 2);
            press(Form5->Edit1, Qt::Key_Up);
            EXPECT_EQ(workers->recNo(), 1);
            // Editing keys other than Backspace do nothing in the box.
            Form5->Edit1->setCursorPosition(1);
            press(Form5->Edit1, Qt::Key_Delete);
            EXPECT_EQ(Form5->Edit1->text(), "Ив");
            // With the cursor after the first letter, Backspace removes that letter and leaves the
            // rest.
            press(Form5->Edit1, Qt::Key_Backspace);
            EXPECT_EQ(Form5->Edit1->text(), "в");

            const std::pair<const char*, QStringList> literal[] = {
                {"O'B", {"O'Brien J."}}, {"%", {"%Процентов"}}, {"Ок_", {"Ок_ов"}}, {"_", {}}};
            for (const auto& [text, expected] : literal) {
                Form5->Edit1->setText(QString::fromUtf8(text));
                EXPECT_EQ(columnTexts(Form5->DBGrid1, 0), expected) << text;
            }
            // Left in the box to check that the filter survives closing the list.
            Form5->Edit1->setText("Пет");
        });
        // The filter is still there when the catalogue opens again.
        inCatalogue([&] {
            EXPECT_EQ(Form5->Edit1->text(), "Пет");
            EXPECT_EQ(columnTexts(Form5->DBGrid1, 0), QStringList({"Петрова А.С."}));
            Form5->Edit1->clear();
            // The two starting workers plus the four inserted here make 6 once the box is emptied.
            EXPECT_EQ(DataModule6->Workers->recordCount(), 6);
        });
    });
}

TEST_F(WorkerListTest, PickModesHandTheWorkerToTheCaller)
{
    inClient([&] {
        for (int mode : {1, 24, 33}) {
            Form5->Edit1->setText("Пет");   // a picker starts with an empty search box
            modals.on("Form5", [&](pf::Form&) {
                EXPECT_EQ(Form5->Button2->text(), "Выбрать");
                EXPECT_TRUE(Form5->Button2->isDefault());
                EXPECT_FALSE(Form5->Button1->isEnabled());
                EXPECT_FALSE(Form5->Button3->isEnabled());
                EXPECT_EQ(Form5->Edit1->text(), "");
                DataModule6->Workers->locate("fio", QString("Петрова А.С."));
                // A double click on the row is the pick and closes the list with Ok, so the
                // handler returns None.
                emit Form5->DBGrid1->rowDoubleClicked();
                EXPECT_EQ(Form5->modalResult(), pf::ModalResult::Ok) << mode;   // closed by the pick
                return pf::ModalResult::None;
            });
            // pick shows the list modally and returns only after the handler above has run.
            const std::optional<WorkerPick> pick = Form5->pick(mode);
            ASSERT_TRUE(pick) << mode;
            EXPECT_EQ(pick->id, plant->petrova);
            EXPECT_EQ(pick->fio, "Петрова А.С.");
            // The list's query is closed again after each pick.
            EXPECT_FALSE(DataModule6->Workers->active());
        }
        // Leaving without a choice hands nothing back.
        modals.on("Form5", [](pf::Form&) { return pf::ModalResult::Cancel; });
        EXPECT_FALSE(Form5->pick(1));
        // The catalogue command gives the commands back.
        inCatalogue([&] {
            EXPECT_TRUE(Form5->Button1->isEnabled());
            EXPECT_TRUE(Form5->Button3->isEnabled());
            EXPECT_FALSE(Form5->Button2->isDefault());
        });
    });
}

// Every list that serves as a picker: once back in browse use, Enter clicks
// the button the list is designed with ("Добавить"; none for the groups).
TEST_F(WorkerListTest, BrowseUseAfterAPickGivesEnterBackToTheDesignedButton)
{
    // One list window per case: the call that opens it as a picker, the menu command that opens it
    // for browsing, and the form its Enter key should open.
    struct Case {
        const char* list;
        std::function<void()> pick;
        std::function<void()> browse;
        const char* addDialog;   // null: Enter opens nothing
    };
    const Case cases[] = {
        {"Form5", [] { Form5->pick(24); }, [] { Form1->N1Click(); }, "Form2"},
        {"Form3", [] { Form3->pick(); }, [] { Form1->N3Click(); }, "Form7"},
        {"Form4", [] { Form4->pick(false, 1); }, [] { Form1->N4Click(); }, "Form10"},
        {"Form8", [] { Form8->pick(); }, [] { Form1->N6Click(); }, "Form9"},
        {"Form26", [] { Form26->pick(); }, [] { Form1->N8Click(); }, nullptr},
    };
    inClient([&] {
        for (const Case& c : cases) {
            // A cancelled pick comes first, so the list has been used as a picker before it is
            // browsed.
            modals.on(c.list, [](pf::Form&) { return pf::ModalResult::Cancel; });
            c.pick();
            int added = 0;
            // Counting openings of the add dialog shows that Enter reached the designed button
            // exactly once.
            if (c.addDialog)
                modals.on(c.addDialog, [&](pf::Form&) {
                    ++added;
                    return pf::ModalResult::Cancel;
                });
            modals.on(c.list, [&](pf::Form& list) {
                // Return is pressed on the list form itself, so whichever button is default at
                // that moment receives it.
                press(&list, Qt::Key_Return);
                return pf::ModalResult::Cancel;
            });
            c.browse();
            EXPECT_EQ(added, c.addDialog ? 1 : 0) << c.list;
        }
    });
}

TEST_F(WorkerListTest, AuxiliaryPickAsksForHoursAndStaysOpenUntilTheyAreGiven)
{
    // Trailing spaces let the test tell the name as stored from a trimmed one.
    db->exec("update accounts_dep.person set fio='Иванов И.И.  ' where fio='Иванов И.И.'");
    inClient([&] {
        int hoursAsked = 0;
        modals.on("Form5", [&](pf::Form&) {
            EXPECT_FALSE(Form5->Button3->isEnabled());
            // The first row is the worker whose name was padded above; both the hours dialog and
            // the returned pick check it.
            DataModule6->Workers->first();
            // Cancelled: the list stays for another choice.
            modals.on("Form132", [&](pf::Form&) {
                ++hoursAsked;
                EXPECT_EQ(Form132->Label1->text(), "Иванов И.И.  ");   // the name as stored
                return pf::ModalResult::Cancel;
            });
            Form5->Button2->click();
            // The callback answered false, so the list neither sets CloseFlag nor closes.
            EXPECT_EQ(Form5->CloseFlag, 0);
            EXPECT_EQ(Form5->modalResult(), pf::ModalResult::None);
            // Hours of 0 are refused and count as cancelled.
            modals.on("Form132", [&](pf::Form&) {
                ++hoursAsked;
                Form132->Edit1->setText("0");
                messages.expect("Значение должно быть больше 0!", "Ошибка", pf::MsgIcon::Error);
                Form132->Button1->click();
                return pf::ModalResult::None;
            });
            Form5->Button2->click();
            EXPECT_EQ(Form5->modalResult(), pf::ModalResult::None);
            // Letters cannot be typed into the hours; confirmed hours close the list.
            modals.on("Form132", [&](pf::Form&) {
                ++hoursAsked;
                // The box starts empty on each opening, not holding the refused 0.
                EXPECT_EQ(Form132->Edit1->text(), "");
                // Each key is pressed with its text; the value confirmed below must come out as 4.
                press(Form132->Edit1, Qt::Key_4, "4");
                press(Form132->Edit1, Qt::Key_A, "a");
                press(Form132->Edit1, Qt::Key_Comma, ",");
                Form132->Button1->click();
                return pf::ModalResult::None;
            });
            Form5->Button2->click();
            // Once the callback returns true, the list sets CloseFlag to 1 and closes with Ok.
            EXPECT_EQ(Form5->CloseFlag, 1);
            EXPECT_EQ(Form5->modalResult(), pf::ModalResult::Ok);
            return pf::ModalResult::None;
        });
        // The hours are the caller's question, asked as the position dialog asks them.
        std::optional<double> hours;
        // The callback runs on each choice and the list closes only when it returns true; it
        // stores the hours so they can be checked after pick returns.
        const std::optional<WorkerPick> pick = Form5->pick(11, [&hours](const WorkerPick& worker) {
            hours = Form132->openHours(worker.storedFio);
            return hours.has_value();
        });
        // Three openings: cancelled, 0 refused, then 4 accepted.
        EXPECT_EQ(hoursAsked, 3);
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->id, plant->ivanov);
        EXPECT_EQ(hours, 4.0);
    });
}

}   // namespace
