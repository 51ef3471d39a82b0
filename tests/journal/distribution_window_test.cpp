/*
 * Drives the distribution window Form33, opened from the journal window's buttons or directly by
 * openBrigade. Smena rows seeded by the fixture serve as the basis. A test picks a helper, then a
 * basis row through the Form134 or Form135 chooser, checks the hour price and pay labels, and
 * saves or exits. The checks afterwards read the written smena row, the helper's h_tabel hours and
 * whether painting_temp was emptied.
 */
#include "kit/journal_fixture.h"
#include "kit/picks.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/average_rate_chooser.h"
#include "journal/distribution_window.h"
#include "journal/operation_chooser.h"
#include "platform/ui/application.h"

#include <QAccessible>

namespace {

// The journal day every test works on; work() and the expected rows use the same day.
const QDate kMonday(2024, 6, 3);

class DistributionTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        // Seeds the plant: workers, product, group and operation ids the tests refer to.
        plant = std::make_unique<JournalFixture>(*db);
    }
    // The distribution window opened by "Бригада" or "Покраска".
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
    void work(int worker, double money, int hours)
    {
        // One smena row, quantity 1 and no defects, on shift 1 of the test day. cena holds the
        // money and time the hours, which Form134 offers as a basis.
        db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) "
                         "values (%1, %2, %3, %4, 1, 0, '2024-06-03', 1, %5)")
                     .arg(worker)
                     .arg(plant->product)
                     .arg(plant->operation)
                     .arg(money)
                     .arg(hours));
    }
    void chooseHelper(const QString& fio) { kit::pickWorker(modals, Form33->Button3, fio); }
    void addPositions(const QString& fio)
    {
        // Checks the chooser's caption, moves to the given worker's basis row and confirms it with
        // Button1.
        modals.on("Form134", [fio](pf::Form&) {
            EXPECT_EQ(Form134->caption(), "Выбор операции (134)");
            EXPECT_TRUE(Form134->painting->locate("p_fio", fio));
            Form134->Button1->click();
            return pf::ModalResult::None;
        });
        Form33->Button4->click();
    }
    QString journalRow(int kind)
    {
        // Fields joined with '/' in a fixed order, so one string comparison checks the whole row
        // for that o_id.
        return db
            ->scalar(
                QString("select w_id || '/' || i_id || '/' || o_id || '/' || color || '/' || cena || '/' || kol_vo "
                        "|| '/' || brak || '/' || time || '/' || ok || '/' || smena || '/' || data from "
                        "accounts_dep.smena where o_id=%1")
                    .arg(kind))
            .toString();
    }
    QVariant cell(int worker)
    {
        // Column d3 of the worker's h_tabel row for shift 1 of the test month.
        return db->scalar(
            QString("select d3 from accounts_dep.h_tabel where w_id=%1 and smena=1 and month=6 and year=2024")
                .arg(worker));
    }

    std::unique_ptr<JournalFixture> plant;
};

TEST_F(DistributionTest, BrigadeAndPaintingPayTheirShareOfTheBasis)
{
    work(plant->petrova, 500, 5);
    inJournal(kMonday, [&] {
        inWindow(Form1->Button7, [&] {
            EXPECT_EQ(Form33->caption(), "Подсобный рабочий (134)");
            // Hours default to 8 and the hour price reads 0 until a basis is chosen.
            EXPECT_EQ(Form33->Edit2->text(), "8");
            EXPECT_EQ(Form33->Label5->text(), "0");
            EXPECT_FALSE(Form33->Button4->isEnabled());
            chooseHelper("Иванов И.И.");
            EXPECT_TRUE(Form33->Button4->isEnabled());
            addPositions("Петрова А.С.");
            EXPECT_EQ(Form33->DBEdit1->text(), "500");
            EXPECT_EQ(Form33->DBEdit2->text(), "5");
            // The basis is 500 for 5 hours, 100 per hour. Brigade pays 0.7 of it, 70 per hour, so
            // 8 hours give 560.
            EXPECT_EQ(Form33->Label5->text(), "70");
            EXPECT_EQ(Form33->Label7->text(), "560");
            // One basis row per choice of the helper.
            EXPECT_FALSE(Form33->Button4->isEnabled());
            EXPECT_FALSE(Form33->Button5->isEnabled());
            EXPECT_FALSE(Form33->Button7->isEnabled());
            // The pay follows the hours as they are typed, and is saved with them.
            Form33->Edit2->setText("10");
            // 10 × 70; the label recomputes on each edit of the hours.
            EXPECT_EQ(Form33->Label7->text(), "700");
            // A screen reader reads each amount with its caption.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(Form33->Label5)->text(QAccessible::Name),
                      "Цена часса (р.): 70");
            EXPECT_EQ(QAccessible::queryAccessibleInterface(Form33->Label7)->text(QAccessible::Name), "ИТОГО: 700");
            Form33->Button1->click();
            EXPECT_EQ(Form33->modalResult(), pf::ModalResult::Ok);
        });
        EXPECT_EQ(DataModule6->Smena1->recordCount(), 2);   // the journal shows the helper's row
        inWindow(Form1->Button6, [&] {
            EXPECT_EQ(Form33->caption(), "Оператор покраски (134)");
            EXPECT_EQ(Form33->DBEdit1->text(), "");   // painting opens with empty totals
            chooseHelper("Иванов И.И.");
            addPositions("Петрова А.С.");
            // Painting pays 1.2 of the same 100 per hour: 120, and 8 × 120 = 960.
            EXPECT_EQ(Form33->Label5->text(), "120");
            EXPECT_EQ(Form33->Label7->text(), "960");
            Form33->Button1->click();
        });
    });
    // The brigade row keeps the typed 10 hours and 700, with ok "no", on shift 1.
    EXPECT_EQ(journalRow(7781), QString("%1/7781/7781/7781/700/1/0/10/no/1/2024-06-03").arg(plant->ivanov));
    EXPECT_EQ(journalRow(7780), QString("%1/7780/7780/7780/960/1/0/8/no/1/2024-06-03").arg(plant->ivanov));
    // Both saved rows' hours, 10 + 8, land in the helper's cell.
    EXPECT_EQ(cell(plant->ivanov).toInt(), 18);
    EXPECT_EQ(db->count("accounts_dep.painting_temp"), 0);
}

// The window reads nothing of the journal window: the shift and date it is
// opened for choose the positions offered and date the row it writes.
TEST_F(DistributionTest, WorksOnTheShiftAndDateItIsOpenedFor)
{
    // Two basis rows of 5 hours, cena 100 on shift 1 and 200 on shift 2.
    for (int shift : {1, 2})
        db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) "
                         "values (%1, %2, %3, %4, 1, 0, '2024-06-03', %5, 5)")
                     .arg(plant->petrova)
                     .arg(plant->product)
                     .arg(plant->operation)
                     .arg(shift * 100)
                     .arg(shift));
    inJournal(kMonday, [&] {
        Form1->DateT->setDate(kMonday.addDays(1));   // the journal shows shift 1 of another date
        modals.on("Form33", [&](pf::Form&) {
            chooseHelper("Иванов И.И.");
            modals.on("Form134", [&](pf::Form&) {
                // Only shift 2's row is offered, although the journal shows another date's shift
                // 1.
                EXPECT_EQ(Form134->painting->recordCount(), 1);
                EXPECT_EQ(Form134->painting->fieldByName("f_summ").asString(), "200");
                Form134->Button1->click();
                return pf::ModalResult::None;
            });
            Form33->Button4->click();
            // 200 ÷ 5 = 40 per hour, × 0.7 = 28, × 8 hours = 224.
            EXPECT_EQ(Form33->Label7->text(), "224");
            Form33->Button1->click();
            return pf::ModalResult::None;
        });
        // Opens the window directly for shift 2; the handler registered above runs inside.
        Form33->openBrigade(2, kMonday);
    });
    EXPECT_EQ(journalRow(7781), QString("%1/7781/7781/7781/224/1/0/8/no/2/2024-06-03").arg(plant->ivanov));
}

TEST_F(DistributionTest, AverageRateBasisRoundedPayAndWhatExitLeaves)
{
    // Petrova's average-rate entry, price 150.50 with cnt 12; Ivanov's has cnt 0 and is refused
    // below.
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) values "
                     "(%1, 7778, %2, '2024-06-03', 6, 2024, 12, 150.50)")
                 .arg(plant->petrova)
                 .arg(plant->group));
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price) values "
                     "(%1, 7778, %2, '2024-06-03', 6, 2024, 0, 99)")
                 .arg(plant->ivanov)
                 .arg(plant->group));
    db->exec("insert into accounts_dep.person(fio) values ('Сидоров С.С.')");
    work(plant->ivanov, 100, 3);
    work(plant->petrova, 50, 0);
    inJournal(kMonday, [&] {
        inWindow(Form1->Button7, [&] {
            chooseHelper("Сидоров С.С.");
            // An entry without hours would pay him nothing: refused, as a group without hours is.
            modals.on("Form135", [&](pf::Form&) {
                EXPECT_TRUE(Form135->fatigue->locate("id_p", plant->ivanov));
                messages.expect("У выбранной записи нет часов: цену часа рассчитать нельзя.", "Ошибка",
                                pf::MsgIcon::Error);
                Form135->Button1->click();
                EXPECT_EQ(Form135->modalResult(), pf::ModalResult::None);
                return pf::ModalResult::Cancel;
            });
            Form33->Button5->click();
            EXPECT_EQ(db->count("accounts_dep.painting_temp"), 0);
            chooseHelper("Сидоров С.С.");
            modals.on("Form135", [&](pf::Form&) {
                EXPECT_EQ(Form135->caption(), "Среднесдельная (135)");
                EXPECT_TRUE(Form135->fatigue->locate("id_p", plant->petrova));
                Form135->Button1->click();
                return pf::ModalResult::None;
            });
            Form33->Button5->click();
            // The hour price is 150.5 × 0.7 = 105.35, and 8 hours give 842.8.
            EXPECT_EQ(Form33->Label5->text(), "105.35");
            EXPECT_EQ(Form33->Label7->text(), "842.8");
            // The chosen basis waits in painting_temp until the window saves or exits.
            EXPECT_EQ(db->count("accounts_dep.painting_temp"), 1);
            // Exit with Button2: the temporary row is removed and no smena row is written, as the
            // two counts below show.
            Form33->Button2->click();
        });
        EXPECT_EQ(db->count("accounts_dep.painting_temp"), 0);
        EXPECT_EQ(db->count("accounts_dep.smena where o_id in (7780, 7781)"), 0);

        inWindow(Form1->Button7, [&] {
            // 1806 is 12 × 150.5, the totals of the average-rate basis chosen before exit.
            EXPECT_EQ(Form33->DBEdit1->text(), "1806");   // brigade keeps the last totals until a helper is chosen
            chooseHelper("Сидоров С.С.");
            // 100 for 3 hours is stored as 33.33 per hour: basis 99.99. The pay is rounded
            // on its own: 8 × 99.99 ÷ 3 × 0.7 = 186.648, not 8 × 23.33.
            addPositions("Иванов И.И.");
            EXPECT_EQ(Form33->Label5->text(), "23.33");
            EXPECT_EQ(Form33->Label7->text(), "186.65");
            chooseHelper("Сидоров С.С.");   // a new choice clears his basis
            // The basis grid is empty again after the new choice.
            EXPECT_EQ(Form33->DBGrid1->gridModel()->rowCount(), 0);
            modals.on("Form134", [&](pf::Form&) {
                // Petrova's smena row was seeded with 0 hours, so it is refused like the entry
                // above.
                EXPECT_TRUE(Form134->painting->locate("p_fio", QString("Петрова А.С.")));
                messages.expect("У выбранной операции нет часов: цену часа рассчитать нельзя.", "Ошибка",
                                pf::MsgIcon::Error);
                Form134->Button1->click();
                EXPECT_EQ(Form134->modalResult(), pf::ModalResult::None);
                return pf::ModalResult::Cancel;
            });
            Form33->Button4->click();
            EXPECT_EQ(db->count("accounts_dep.painting_temp"), 0);
            // The refused choice left painting_temp empty; exiting writes nothing.
            Form33->Button2->click();
        });
    });
}

}   // namespace
