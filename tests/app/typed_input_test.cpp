/*
 * Checks every dialog where numbers or names are typed. Text pasted from the clipboard is filtered
 * by the box's validator or length limit. Text set by the program stays in the box, and the save
 * refuses it with a message naming the box. A statement the server refuses is explained in Russian
 * before the server's own words. `SetUp` adds a painting operation with its norm, plus a position
 * of another worker, so that each dialog can be filled with good values. `open()` scripts the
 * chain of modal windows leading to a dialog, fills it, runs the case body with the dialog and its
 * save button, and then cancels. Row counts afterwards show that nothing was written.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "app/journal_window.h"
#include "catalogues/nomenclature_group_dialog.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/operation_kind_dialog.h"
#include "catalogues/operation_kind_list.h"
#include "catalogues/price_list.h"
#include "catalogues/product_dialog.h"
#include "catalogues/product_list.h"
#include "catalogues/worker_dialog.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/distribution_window.h"
#include "journal/hours_dialog.h"
#include "journal/operation_chooser.h"
#include "journal/shift_position_dialog.h"
#include "utility/utility_entry_dialog.h"
#include "utility/utility_journal_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace {

// The journal day for every test. The position inserted in `SetUp` uses the same day, so the two
// must match.
const QDate kMonday(2024, 6, 3);

// Each value names one dialog that `open()` knows how to reach and fill.
enum class Dialog { Position, Hours, Distribution, UtilityEntry, Worker, Product, Group, Kind };
// `Pasted` goes through `QLineEdit::paste`, which applies the validator and the maximum length.
// `SetByProgram` uses `setText`, which bypasses the validator but still cuts to the maximum
// length, as the last case of the table shows.
enum class Way { Pasted, SetByProgram };

// Every dialog of the client where numbers or names are typed, each opened
// as its command opens it and filled with good values, so that the one box a
// case spoils is the only fault.
class TypedInputTest : public kit::ClientTest {
protected:
    using Body = std::function<void(QWidget& dialog, QPushButton& save)>;

    // Each insert's returned id feeds the next insert: the kind id goes into the operation, and
    // the operation id goes into its norm.
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        const int painting =
            db->scalar("insert into accounts_dep.vid_oper(vid) values ('Покраска') returning id").toInt();
        paint = db->scalar(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 0, %2) returning id")
                               .arg(painting)
                               .arg(plant->product))
                    .toInt();
        db->exec(QString("insert into accounts_dep.norm(o_id, norma, prize, price) values (%1, 1, 0, 3)").arg(paint));
        // Gives a price to the norm of the operation id that the utility entry case later passes
        // to `chooseKind`.
        db->exec("update accounts_dep.norm set price=100 where o_id=7777");
        // The basis of the distribution window: a position of another worker.
        db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) "
                         "values (%1, %2, %3, 500, 1, 0, '2024-06-03', 1, 5)")
                     .arg(plant->petrova)
                     .arg(plant->product)
                     .arg(plant->operation));
    }

    // Registers the worker list's handler before clicking, because the list opens modally inside
    // the click. The handler locates the row by name and presses the list's own choose button. It
    // returns `None`, so the button decides how the list closes.
    void pickWorker(QPushButton* picker, const QString& fio)
    {
        modals.on("Form5", [fio](pf::Form&) {
            EXPECT_TRUE(DataModule6->Workers->locate("fio", fio));
            Form5->Button2->click();
            return pf::ModalResult::None;
        });
        picker->click();
    }

    // Opens the dialog, runs the body in it and closes it.
    void open(Dialog dialog, const Body& body)
    {
        bool ran = false;
        // `run` marks that the body ran and returns `Cancel`, so closing the dialog never saves
        // anything beyond what the body itself pressed.
        auto run = [&](pf::Form& form, QPushButton* save) {
            ran = true;
            body(form, *save);
            return pf::ModalResult::Cancel;
        };
        // Every branch registers its handlers before the command that opens the window, since the
        // nested modal windows run inside that command's click.
        switch (dialog) {
        case Dialog::Position:
            // The position dialog gets a worker, the painting operation chosen by its id in the
            // price list, and valid values in four boxes. Any refusal then comes from the box the
            // case changes.
            modals.on("Form11", [&](pf::Form& form) {
                pickWorker(Form11->Button3, "Иванов И.И.");
                modals.on("Form4", [this](pf::Form&) {
                    EXPECT_TRUE(DataModule6->Oper->locate("id", paint));
                    Form4->Button2->click();
                    return pf::ModalResult::None;
                });
                Form11->Button4->click();
                Form11->Edit3->setText("10");
                Form11->Edit4->setText("0");
                Form11->Edit6->setText("8");
                Form11->Edit5->setText("2");
                return run(form, Form11->Button1);
            });
            Form1->Button1->click();
            break;
        case Dialog::Hours:
            modals.on("Form132", [&](pf::Form& form) { return run(form, Form132->Button1); });
            // The hours dialog is opened directly by its entry method, as the position dialog does
            // for a helper.
            Form132->openHours(QStringLiteral("Петрова А.С."));   // as the position dialog asks a helper's hours
            break;
        case Dialog::Distribution:
            modals.on("Form33", [&](pf::Form& form) {
                pickWorker(Form33->Button3, "Иванов И.И.");
                modals.on("Form134", [](pf::Form&) {
                    // Chooses the row of the other worker's position that `SetUp` inserted, which
                    // the distribution dialog is based on.
                    EXPECT_TRUE(Form134->painting->locate("p_fio", QString("Петрова А.С.")));
                    Form134->Button1->click();
                    return pf::ModalResult::None;
                });
                Form33->Button4->click();
                return run(form, Form33->Button1);
            });
            Form1->Button7->click();
            break;
        case Dialog::UtilityEntry:
            // The utility list is only a step on the way: its button opens the entry dialog, and
            // it returns `Cancel` after that dialog has closed.
            modals.on("Form25", [&](pf::Form&) {
                modals.on("Form24", [&](pf::Form& form) {
                    pickWorker(Form24->Button3, "Иванов И.И.");
                    modals.on("Form26", [](pf::Form&) {
                        EXPECT_TRUE(Form26->item->locate("s_caption", QString("Кирпич")));
                        Form26->Button3->click();
                        return pf::ModalResult::None;
                    });
                    Form24->Button4->click();
                    Form24->chooseKind(7777);
                    Form24->Edit6->setText("8");
                    return run(form, Form24->Button1);
                });
                Form25->Button5->click();
                return pf::ModalResult::Cancel;
            });
            Form1->Button5->click();
            break;
        // The four catalogue dialogs each open from a journal menu handler, through their list
        // window's add button.
        case Dialog::Worker:
            modals.on("Form5", [&](pf::Form&) {
                modals.on("Form2", [&](pf::Form& form) {
                    Form2->Edit1->setText("Сидоров С.С.");
                    return run(form, Form2->Button1);
                });
                Form5->Button1->click();
                return pf::ModalResult::Cancel;
            });
            Form1->N1Click();
            break;
        case Dialog::Product:
            modals.on("Form3", [&](pf::Form&) {
                modals.on("Form7", [&](pf::Form& form) {
                    Form7->Edit1->setText("КС-14");
                    Form7->Edit2->setText("2.5");
                    Form7->cb_item->setCurrentIndex(Form7->cb_item->findText("Кирпич"));
                    return run(form, Form7->Button1);
                });
                Form3->Button1->click();
                return pf::ModalResult::Cancel;
            });
            Form1->N3Click();
            break;
        case Dialog::Group:
            modals.on("Form26", [&](pf::Form&) {
                modals.on("Form29", [&](pf::Form& form) {
                    Form29->Edit1->setText("Плиты");
                    return run(form, Form29->Button1);
                });
                Form26->Button2->click();
                return pf::ModalResult::Cancel;
            });
            Form1->N8Click();
            break;
        case Dialog::Kind:
            modals.on("Form8", [&](pf::Form&) {
                modals.on("Form9", [&](pf::Form& form) {
                    Form9->Edit1->setText("Резка");
                    return run(form, Form9->Button1);
                });
                Form8->Button1->click();
                return pf::ModalResult::Cancel;
            });
            Form1->N6Click();
            break;
        }
        // Fails when a handler in the chain never fired, for example when a window opened under a
        // different name.
        EXPECT_TRUE(ran);
    }

    // The box a screen reader names so, as the user finds it by its label.
    static QLineEdit* box(QWidget& dialog, const QString& caption)
    {
        for (QLineEdit* e : dialog.findChildren<QLineEdit*>())
            if (e->accessibleName() == caption)
                return e;
        return nullptr;
    }

    // The table argument is pasted into the count as written, so callers can append a `where`
    // clause to it.
    int rows(const QString& table) { return db->count(table); }

    std::unique_ptr<JournalFixture> plant;
    int paint = 0;   // a painting operation: the position dialog asks for its colour
};

TEST_F(TypedInputTest, EveryBoxKeepsToItsKindOfTextAndEverySaveSaysWhichBoxIsWrong)
{
    // The generic "fill in every field" message, which the save shows when a pasted value was
    // rejected and left the box empty.
    const QString fill = "Все поля должны быть заполнены!";
    // The 18-character phrase repeated 17 times gives 306 characters, cut to 300, longer than any
    // of the name columns.
    const QString name300 = QString("Очень длинное имя ").repeated(17).left(300);
    struct Case {
        Dialog dialog;
        QString box;
        Way way;
        QString text;
        QString inBox;     // what the box holds after the text arrived
        QString message;   // what the save says; no save when empty
    };
    // In the first group the validator rejects the paste, so the box stays empty. In the second
    // group the save's own check names the box and states the limit it breaks, such as 32767 or
    // 2147483647. In the third group the box keeps 254 or 128 characters, and no save is made.
    const Case cases[] = {
        // Pasted text a box does not take leaves it as it was, here empty.
        {Dialog::Position, "Время", Way::Pasted, "-3", "", fill},
        {Dialog::Position, "Брак", Way::Pasted, "-1", "", fill},
        {Dialog::Position, "Кол-во", Way::Pasted, "abc", "", fill},
        {Dialog::Position, "Цвет", Way::Pasted, "-2", "", fill},
        {Dialog::Hours, "Отработано (ч.)", Way::Pasted, "-3", "", "Значение должно быть больше 0!"},
        {Dialog::Distribution, "Отработано (ч.)", Way::Pasted, "-3", "", fill},
        {Dialog::UtilityEntry, "Часы", Way::Pasted, "-3", "", "Нужно завести количество!"},
        {Dialog::Product, "Расценка", Way::Pasted, "-1", "", fill},
        // Text put in by the program passes no validator: the save names the box and what is wrong.
        {Dialog::Position, "Время", Way::SetByProgram, "-3", "-3", "Поле \"Время\": \"-3\" меньше 0."},
        {Dialog::Position, "Брак", Way::SetByProgram, "-1", "-1", "Поле \"Брак\": \"-1\" меньше 0."},
        {Dialog::Position, "Брак", Way::SetByProgram, "40000", "40000", "Поле \"Брак\": \"40000\" больше 32767."},
        {Dialog::Position, "Кол-во", Way::SetByProgram, "abc", "abc", "Поле \"Кол-во\": \"abc\" не число."},
        {Dialog::Position, "Кол-во", Way::SetByProgram, "-2.5", "-2.5", "Поле \"Кол-во\": \"-2.5\" меньше 0."},
        {Dialog::Position, "Время", Way::SetByProgram, "8ч", "8ч", "Поле \"Время\": \"8ч\" не число."},
        {Dialog::Position, "Цвет", Way::SetByProgram, "красный", "красный", "Поле \"Цвет\": \"красный\" не число."},
        {Dialog::Hours, "Отработано (ч.)", Way::SetByProgram, "abc", "abc",
         "Поле \"Отработано (ч.)\": \"abc\" не число."},
        {Dialog::Hours, "Отработано (ч.)", Way::SetByProgram, "99999999999", "99999999999",
         "Поле \"Отработано (ч.)\": \"99999999999\" больше 2147483647."},
        {Dialog::Distribution, "Отработано (ч.)", Way::SetByProgram, "-3", "-3",
         "Поле \"Отработано (ч.)\": \"-3\" меньше 0."},
        {Dialog::Distribution, "Отработано (ч.)", Way::SetByProgram, "abc", "abc",
         "Поле \"Отработано (ч.)\": \"abc\" не число."},
        {Dialog::UtilityEntry, "Часы", Way::SetByProgram, "-3", "-3", "Поле \"Часы\": \"-3\" меньше 0."},
        {Dialog::UtilityEntry, "Часы", Way::SetByProgram, "abc", "abc", "Поле \"Часы\": \"abc\" не число."},
        {Dialog::UtilityEntry, "Часы", Way::SetByProgram, "99999999999", "99999999999",
         "Поле \"Часы\": \"99999999999\" больше 2147483647."},
        {Dialog::Product, "Расценка", Way::SetByProgram, "-1", "-1", "Поле \"Расценка\": \"-1\" меньше 0."},
        {Dialog::Product, "Расценка", Way::SetByProgram, "1.2.3", "1.2.3", "Поле \"Расценка\": \"1.2.3\" не число."},
        // A name longer than its column: the box takes no more than the column holds.
        {Dialog::Worker, "ФИО", Way::Pasted, name300, name300.left(254), ""},
        {Dialog::Product, "Марка", Way::Pasted, name300, name300.left(254), ""},
        {Dialog::Group, "Наименование", Way::Pasted, name300, name300.left(254), ""},
        {Dialog::Kind, "Операция", Way::Pasted, name300, name300.left(128), ""},
        {Dialog::Kind, "Операция", Way::SetByProgram, name300, name300.left(128), ""},
    };
    // The catalogues already hold the fixture's rows, so the final checks compare against these
    // counts rather than zero.
    const int workers = rows("accounts_dep.person");
    const int products = rows("cmn_gds_and_srv.gds_and_srv");
    const int groups = rows("cmn_classifier.item");
    const int kinds = rows("accounts_dep.vid_oper");
    inJournal(kMonday, [&] {
        for (const Case& c : cases) {
            // Only the first 20 characters of the text go into the trace, so the long names do not
            // flood the output.
            SCOPED_TRACE(c.box.toStdString() + " <- " + c.text.left(20).toStdString());
            open(c.dialog, [&](QWidget& dialog, QPushButton& save) {
                QLineEdit* edit = box(dialog, c.box);
                ASSERT_NE(edit, nullptr);
                if (c.way == Way::Pasted) {
                    // The box is cleared first, so a rejected paste leaves it empty, as `inBox`
                    // expects.
                    edit->clear();
                    QApplication::clipboard()->setText(c.text);
                    edit->paste();
                } else {
                    edit->setText(c.text);
                }
                EXPECT_EQ(edit->text().toStdString(), c.inBox.toStdString());
                // An empty message means the case checks only what the box holds.
                if (c.message.isEmpty())
                    return;
                messages.expect(c.message, "Ошибка", pf::MsgIcon::Error);
                save.click();
                // Confirms the expected box appeared during this save, before the next case queues
                // its own.
                messages.verifyDone();
            });
        }
    });
    // Every save was refused before any statement.
    EXPECT_EQ(rows("accounts_dep.smena where w_id<>" + QString::number(plant->petrova)), 0);
    // The helper's hours, the utility entries and the painting rows must also stay empty.
    EXPECT_EQ(rows("accounts_dep.fatigue"), 0);
    EXPECT_EQ(rows("accounts_dep.h_tabel"), 0);
    EXPECT_EQ(rows("accounts_dep.painting_temp"), 0);
    // Each catalogue keeps the count it had before the cases.
    EXPECT_EQ(rows("accounts_dep.person"), workers);
    EXPECT_EQ(rows("cmn_gds_and_srv.gds_and_srv"), products);
    EXPECT_EQ(rows("cmn_classifier.item"), groups);
    EXPECT_EQ(rows("accounts_dep.vid_oper"), kinds);
}

TEST_F(TypedInputTest, APastedLongNameIsSavedAsFarAsTheColumnGoes)
{
    // 300 copies of one letter, so the saved prefix is easy to measure.
    const QString name = QString("Ы").repeated(300);
    inJournal(kMonday, [&] {
        open(Dialog::Worker, [&](QWidget& dialog, QPushButton& save) {
            QLineEdit* edit = box(dialog, "ФИО");
            // Selecting all first makes the paste replace the name that `open()` filled in.
            edit->selectAll();
            QApplication::clipboard()->setText(name);
            edit->paste();
            save.click();
        });
    });
    // The saved name is the first 254 letters, the length the box allowed.
    EXPECT_EQ(db->scalar("select fio from accounts_dep.person where fio like 'Ы%'").toString(), name.left(254));
}

// A statement the server refuses still ends in the standard error box, with a
// short Russian explanation before the server's own words.
TEST_F(TypedInputTest, ARefusedSaveExplainsItselfInRussianFirst)
{
    // The trigger raises an error on every insert into the worker table, so the worker save is
    // refused by the server.
    db->exec("create function accounts_dep.refuse_names() returns trigger language plpgsql as $$ begin raise exception "
             "'the register is frozen'; end $$");
    db->exec("create trigger refuse_names before insert on accounts_dep.person for each row execute function "
             "accounts_dep.refuse_names()");
    const int products = rows("cmn_gds_and_srv.gds_and_srv");
    inJournal(kMonday, [&] {
        // The expected error box is matched on the server's own text.
        messages.expectError("the register is frozen");
        open(Dialog::Worker, [&](QWidget&, QPushButton& save) { save.click(); });
        ASSERT_FALSE(messages.shown().empty());
        // The explanation comes before the server's text, separated by a blank line.
        EXPECT_TRUE(messages.shown().back().text.startsWith("Сервер отказался выполнить команду. Ничего не "
                                                            "записано.\n\n"))
            << messages.shown().back().text.toStdString();

        // A rate of more digits than the column holds: the server's overflow, explained.
        messages.expectError("numeric field overflow");
        open(Dialog::Product, [&](QWidget& dialog, QPushButton& save) {
            QLineEdit* rate = box(dialog, "Расценка");
            rate->clear();
            // A 1 followed by 23 zeros is a 24-digit number. The box's validator accepts it, so
            // the statement reaches the server, which reports the overflow.
            QApplication::clipboard()->setText("1" + QString(23, '0'));
            rate->paste();
            save.click();
        });
        EXPECT_TRUE(messages.shown().back().text.startsWith("Число больше, чем допускает поле базы данных. Ничего не "
                                                            "записано.\n\n"))
            << messages.shown().back().text.toStdString();
    });
    // The trigger kept the default worker name out of the table.
    EXPECT_EQ(rows("accounts_dep.person where fio='Сидоров С.С.'"), 0);
    // The overflowing rate left the product catalogue unchanged.
    EXPECT_EQ(rows("cmn_gds_and_srv.gds_and_srv"), products);
}

}   // namespace
