/*
 * Exercises the utility-work journal, Form25, opened modally from the journal window's Button5,
 * and its entry dialog Form24, which picks the worker in Form5 and the nomenclature group in
 * Form26. Saved entries land in accounts_dep.fatigue with a price based on accounts_dep.norm for
 * the kind and scaled up for day-off and night work. Each entry's hours are summed into an
 * accounts_dep.h_tabel day cell keyed by worker, kind, night flag, group and month. The tests also
 * cover refused input, edits and deletes keeping those cells in step, entries changed or deleted
 * by another user while open, and the average piece rate written for kind 7778.
 */
#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "app/journal_window.h"
#include "build_constants.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "domain/prices.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"
#include "utility/utility_entry_dialog.h"
#include "utility/utility_journal_window.h"

namespace {

// 3 June 2024 is the Monday of the week that ends on kSaturday, and cell() defaults to day 3 to
// match it.
const QDate kMonday(2024, 6, 3);
const QDate kSaturday(2024, 6, 8);

class UtilityJournalTest : public kit::ClientTest {
protected:
    void SetUp() override
    {
        kit::ClientTest::SetUp();
        plant = std::make_unique<JournalFixture>(*db);
        // Norm prices of 100 for kind 7777 and 50 for kind 7778 make the expected prices below
        // easy to trace.
        db->exec("update accounts_dep.norm set price=100 where o_id=7777");
        db->exec("update accounts_dep.norm set price=50 where o_id=7778");
        // A second group, so an entry can be moved between two h_tabel cells.
        cleaning = db->scalar("insert into cmn_classifier.item(s_caption) values ('Уборка') returning id").toInt();
    }
    // The utility-work journal opened from the journal window on `day`.
    void inUtility(std::function<void()> body, const QDate& day = kMonday)
    {
        // The Form25 handler is registered before Button5 is clicked because the window is modal;
        // Cancel closes it once the body has run.
        inJournal(day, [&] {
            bool ran = false;
            modals.on("Form25", [&](pf::Form&) {
                ran = true;
                body();
                return pf::ModalResult::Cancel;
            });
            Form1->Button5->click();
            EXPECT_TRUE(ran);
        });
    }
    // Fills the entry dialog through its pickers and saves it.
    void enter(QPushButton* command, const QString& fio, const QString& group, qint64 kind, const QString& hours,
               bool night = false)
    {
        modals.on("Form24", [=, this](pf::Form&) {
            // An empty name or group leaves that picker untouched, which is how edits keep the
            // entry's existing worker or group.
            if (!fio.isEmpty()) {
                modals.on("Form5", [fio](pf::Form&) {
                    EXPECT_TRUE(DataModule6->Workers->locate("fio", fio));
                    Form5->Button2->click();
                    return pf::ModalResult::None;
                });
                Form24->Button3->click();
            }
            if (!group.isEmpty()) {
                modals.on("Form26", [group](pf::Form&) {
                    EXPECT_TRUE(Form26->item->locate("s_caption", group));
                    Form26->Button3->click();
                    return pf::ModalResult::None;
                });
                Form24->Button4->click();
            }
            Form24->chooseKind(kind);
            Form24->Edit6->setText(hours);
            // The night box is only set when the dialog has it enabled.
            if (Form24->CBox1->isEnabled())
                Form24->CBox1->setChecked(night);
            Form24->Button1->click();
            return pf::ModalResult::Cancel;   // a refused save leaves it open; close it
        });
        command->click();
    }
    // Reads one day's hours from the June 2024 h_tabel row with this worker, kind, night flag and
    // group. The defaults are day 3, a day shift and kind 7777.
    QVariant cell(int worker, int group, int day = 3, int night = 0, qint64 kind = 7777)
    {
        return db->scalar(QString("select d%1 from accounts_dep.h_tabel where w_id=%2 and i_type=%3 and i_night=%4 "
                                  "and id_nom=%5 and month=6 and year=2024")
                              .arg(day)
                              .arg(worker)
                              .arg(kind)
                              .arg(night)
                              .arg(group));
    }
    QString entry(const QString& columns, const QString& where = "true")
    {
        // Returns the columns expression as text, so several fields can be checked at once by
        // joining them with '/'.
        return db->scalar("select " + columns + " from accounts_dep.fatigue where " + where).toString();
    }

    std::unique_ptr<JournalFixture> plant;
    int cleaning = 0;
};

TEST_F(UtilityJournalTest, OpensOnTheJournalDateWithEightColumns)
{
    inUtility(
        [&] {
            EXPECT_EQ(Form25->caption(), "Хоз. работы (25)");
            // kSaturday is the journal date passed below, so the window's date picker starts
            // there.
            EXPECT_EQ(Form25->DTPcker1->date(), kSaturday);
            EXPECT_TRUE(Form25->CBox1->isChecked());   // a weekend date is a day off, as on a date change
            auto* model = Form25->DBGrid1->gridModel();
            QStringList titles;
            for (int c = 0; c < model->columnCount(); ++c) {
                titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                EXPECT_TRUE(model->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
            }
            EXPECT_EQ(titles,
                      QStringList({"ФИО", "Номенклатура", "Работа", "Цена", "Кол-во", "Итого", "Вых.", "Ноч."}));
            // Sunday is also a weekend day, so the box stays checked; Monday clears it.
            Form25->DTPcker1->setDate(kSaturday.addDays(1));
            EXPECT_TRUE(Form25->CBox1->isChecked());
            EXPECT_TRUE(Form25->CBox1->font().bold());
            Form25->DTPcker1->setDate(kMonday);
            EXPECT_FALSE(Form25->CBox1->isChecked());
        },
        kSaturday);
}

TEST_F(UtilityJournalTest, AnEntryOfASaturdayChangedKeepsTheDayOffPrice)
{
    // A Saturday entry of 4 hours at 200, which is twice kind 7777's norm of 100.
    plant->addEntry(plant->ivanov, 7777, plant->group, kSaturday, 4, 200);
    inUtility(
        [&] {
            ASSERT_EQ(Form25->fatigue->recordCount(), 1);
            // Only the hours change, from 4 to 6, while the worker and group stay as they were.
            enter(Form25->Button6, "", "", 7777, "6");
        },
        kSaturday);
    EXPECT_EQ(entry("cnt || '/' || price || '/' || i_holiday"), "6/200/1");
}

TEST_F(UtilityJournalTest, DayOffAndNightTogetherPay2Point4TimesTheNorm)
{
    inUtility([&] {
        Form25->CBox1->setChecked(true);
        modals.on("Form24", [&](pf::Form&) {
            // This first opening only checks the dialog: the price shows the norm of 100 and the
            // sum follows as 100 × 3 = 300. It is then cancelled without saving.
            Form24->Edit6->setText("3");
            EXPECT_EQ(Form24->DBEdit1->text(), "100");
            EXPECT_EQ(Form24->DBEdit2->text(), "300");   // follows the hours
            return pf::ModalResult::Cancel;
        });
        Form25->Button5->click();
        enter(Form25->Button5, "Иванов И.И.", "Кирпич", 7777, "8", true);
        ASSERT_EQ(Form25->fatigue->recordCount(), 1);
        EXPECT_EQ(Form25->fatigue->fieldByName("s_holiday").asString(), "+");
        EXPECT_EQ(Form25->fatigue->fieldByName("s_night").asString(), "+");
    });
    // The price is 240 = 100 × 2 for the day off × 1.2 for the night. The date, month and year
    // come from the journal date, with shift 1 and both flags set.
    EXPECT_EQ(entry("price::text || '/' || cnt || '/' || d_date || '/' || i_mnth || '/' || i_year || '/' || i_smena || "
                    "'/' || i_holiday || '/' || i_night"),
              "240/8/2024-06-03/6/2024/1/1/1");
    // The 8 hours land in the night cell (i_night = 1) of day 3.
    EXPECT_EQ(cell(plant->ivanov, plant->group, 3, 1).toInt(), 8);
}

TEST_F(UtilityJournalTest, RefusesMissingWorkerOrGroupAndHoursOfZero)
{
    inUtility([&] {
        // With no group picked, the empty-field message comes first and nothing is saved.
        messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
        enter(Form25->Button5, "Иванов И.И.", "", 7777, "8");
        // Zero, blank and "00" hours are all refused with the same message.
        for (const char* hours : {"0", "", "00"}) {
            messages.expect("Нужно завести количество!", "Ошибка", pf::MsgIcon::Error);
            enter(Form25->Button5, "Иванов И.И.", "Кирпич", 7777, hours);
        }
        EXPECT_EQ(db->count("accounts_dep.fatigue"), 0);
        // "08" is accepted and stored as 8.
        enter(Form25->Button5, "Иванов И.И.", "Кирпич", 7777, "08");
    });
    EXPECT_EQ(entry("cnt"), "8");
}

TEST_F(UtilityJournalTest, CellsHoldTheDaysSumPerKeyAndFollowEditsAndDeletes)
{
    // An existing cell of 6 hours on day 4 must survive the day-3 changes below.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, i_type, i_night, id_nom, d4) values (%1, 6, "
                     "2024, 7777, 0, %2, 6)")
                 .arg(plant->ivanov)
                 .arg(plant->group));
    inUtility([&] {
        enter(Form25->Button5, "Иванов И.И.", "Кирпич", 7777, "3");
        enter(Form25->Button5, "Иванов И.И.", "Кирпич", 7777, "5");
        enter(Form25->Button5, "Иванов И.И.", "Уборка", 7777, "2");
        // The two Кирпич entries on day 3 sum to 3 + 5 = 8, while Уборка has its own cell of 2.
        EXPECT_EQ(cell(plant->ivanov, plant->group).toInt(), 8);
        EXPECT_EQ(cell(plant->ivanov, cleaning).toInt(), 2);

        // An edit on a day off moves the 5 hours to "Уборка": both cells follow; the date stays.
        Form25->CBox1->setChecked(true);
        ASSERT_TRUE(Form25->fatigue->locate("cnt", 5));
        // With the box now checked, the edited entry takes the day-off price of 200 but keeps 3
        // June. Кирпич drops to 3 and Уборка rises to 2 + 5 = 7.
        enter(Form25->Button6, "", "Уборка", 7777, "5");
        EXPECT_EQ(cell(plant->ivanov, plant->group).toInt(), 3);
        EXPECT_EQ(cell(plant->ivanov, cleaning).toInt(), 7);
        EXPECT_EQ(entry("price::text || '/' || d_date || '/' || i_mnth || '/' || i_smena", "cnt=5"),
                  "200/2024-06-03/6/1");

        // Deleting the group's only entry leaves 0 and the other days.
        ASSERT_TRUE(Form25->fatigue->locate("cnt", 3));
        // Answering Yes deletes the entry, which leaves two entries.
        messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
        Form25->Button7->click();
        EXPECT_EQ(Form25->fatigue->recordCount(), 2);
    });
    EXPECT_EQ(cell(plant->ivanov, plant->group).toInt(), 0);
    EXPECT_EQ(cell(plant->ivanov, plant->group, 4).toInt(), 6);
    EXPECT_EQ(cell(plant->ivanov, cleaning).toInt(), 7);
}

// Two foremen change one entry: the second "Записать" is refused, the dialog
// shows the entry as the first left it, and a save after that writes what
// the user now sees. An entry deleted meanwhile closes the dialog.
TEST_F(UtilityJournalTest, AnEntryChangedOrDeletedByAnotherForemanSinceItWasOpenedIsNotOverwritten)
{
    // Ivanov's 3-hour entry is the one edited; Petrova's entry is the one deleted while its dialog
    // is open.
    const int id = plant->addEntry(plant->ivanov, 7777, plant->group, kMonday, 3, 100);
    const int gone = plant->addEntry(plant->petrova, 7777, plant->group, kMonday, 2, 100);
    inUtility([&] {
        ASSERT_TRUE(Form25->fatigue->locate("id", id));
        modals.on("Form24", [&](pf::Form&) {
            EXPECT_EQ(Form24->Edit6->text(), "3");
            // Another user's change, written straight to the database while the dialog is open.
            db->exec(QString("update accounts_dep.fatigue set cnt=5, id_nom=%1 where id=%2").arg(cleaning).arg(id));
            Form24->Edit6->setText("4");
            messages.expect("Запись изменил другой пользователь, пока она была открыта. Ваши изменения не "
                            "записаны; в окне показаны её текущие данные.",
                            "Ошибка", pf::MsgIcon::Error);
            // The error message must appear with no transaction left open.
            messages.whileShown([] { EXPECT_FALSE(DataModule6->ADO_DB->inTransaction()); });
            Form24->Button1->click();
            EXPECT_TRUE(Form24->isVisible());
            EXPECT_EQ(Form24->Edit6->text(), "5");
            EXPECT_EQ(Form24->Edit2->text(), "Уборка");

            // The second save compares against the reloaded values, so it goes through and closes
            // the dialog.
            Form24->Edit6->setText("6");
            Form24->Button1->click();
            EXPECT_FALSE(Form24->isVisible());   // saved
            return pf::ModalResult::None;
        });
        Form25->Button6->click();

        ASSERT_TRUE(Form25->fatigue->locate("id", gone));
        modals.on("Form24", [&](pf::Form&) {
            // The entry vanishes while its dialog is open, so the save is refused and the dialog
            // closes.
            db->exec(QString("delete from accounts_dep.fatigue where id=%1").arg(gone));
            Form24->Edit6->setText("7");
            messages.expect("Запись удалил другой пользователь, пока она была открыта. Изменения не записаны.",
                            "Ошибка", pf::MsgIcon::Error);
            Form24->Button1->click();
            EXPECT_FALSE(Form24->isVisible());
            return pf::ModalResult::None;
        });
        Form25->Button6->click();
        EXPECT_EQ(Form25->fatigue->recordCount(), 1);
    });
    // Ivanov's entry holds the second save's 6 hours with the other user's group, and its day-3
    // cell in that group is 6.
    EXPECT_EQ(entry("cnt || '/' || id_nom"), QString("6/%1").arg(cleaning));
    EXPECT_EQ(db->count("accounts_dep.fatigue"), 1);
    EXPECT_EQ(cell(plant->ivanov, cleaning).toInt(), 6);
}

// The month's average piece rate, from the statement as older clients send it.
QString statementWithProductJoin(int m, int y)
{
    // The bounds run from the 1st of the month to the 1st of the next, wrapping at December: m =
    // 12, y = 2024 gives 01.1.2025 and 01.12.2024.
    const int m2 = m == 12 ? 1 : m + 1, y2 = m == 12 ? y + 1 : y;
    // For each kind-7778 entry of the month, the price becomes its worker's sum of (kol_vo − brak)
    // × cena, divided by the worker's hours. Cena is raised by a fifth when i_night is set and
    // doubled on a holiday. The price is 0 when the hours sum to 0 or the worker has no shifts.
    return QString("UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
                   "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
                   "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 "
                   "else 2 end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, "
                   "accounts_dep.izdel gas, accounts_dep.person p where  s.data<'01.%1.%2' and s.data>='01.%3.%4' and "
                   "p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = %3 and i_year = %4 and "
                   "id_o =7778")
        .arg(m2)
        .arg(y2)
        .arg(m)
        .arg(y);
}

TEST_F(UtilityJournalTest, AverageRateIsTheWorkersMoneyPerHourOfTheMonth)
{
    // A worker with no shifts at all, whose rate comes out as 0.
    const int idle = db->scalar("insert into accounts_dep.person(fio) values ('Сидоров С.С.') returning id").toInt();
    // Иванов: December 2024 worth (10 − 2) × 12.5 + 4 × 10 = 140 for 7 hours; November and January do not count.
    auto smena = [&](int worker, const char* date, double price, int qty, int brak, int hours) {
        db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, time) "
                         "values (%1, %2, %3, %4, %5, %6, '%7', 1, %8)")
                     .arg(worker)
                     .arg(plant->product)
                     .arg(plant->operation)
                     .arg(price)
                     .arg(qty)
                     .arg(brak)
                     .arg(date)
                     .arg(hours));
    };
    // Ivanov's December rate is 140 / 7 = 20 per hour, which is the basis of the expected prices
    // below.
    smena(plant->ivanov, "2024-12-02", 12.5, 10, 2, 3);
    smena(plant->ivanov, "2024-12-31", 10, 4, 0, 4);
    smena(plant->ivanov, "2024-11-30", 100, 10, 0, 1);
    smena(plant->ivanov, "2025-01-01", 100, 10, 0, 1);
    smena(plant->petrova, "2024-12-05", 10, 5, 0, 0);   // positions without hours
    auto fatigue = [&](int worker, int kind, int holiday, int night, int month = 12) {
        db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, i_mnth, i_year, cnt, price, "
                         "i_holiday, i_night) values (%1, %2, %3, '2024-%4-10', %4, 2024, 8, 99, %5, %6)")
                     .arg(worker)
                     .arg(kind)
                     .arg(plant->group)
                     .arg(month)
                     .arg(holiday)
                     .arg(night));
    };
    // Ivanov's four December entries of kind 7778 should get 20, then 20 × 1.2 = 24 at night, 20 ×
    // 2 = 40 on a day off, and 48 with both.
    fatigue(plant->ivanov, 7778, 0, 0);
    fatigue(plant->ivanov, 7778, 0, 1);
    fatigue(plant->ivanov, 7778, 1, 0);
    fatigue(plant->ivanov, 7778, 1, 1);
    // Petrova has December shifts but no hours and idle has no shifts, so both should get 0.
    fatigue(plant->petrova, 7778, 0, 0);
    fatigue(idle, 7778, 0, 0);
    // Kinds 7777 and 7782 and the November entry lie outside the statement's reach and keep 99.
    fatigue(plant->ivanov, 7777, 0, 0);
    fatigue(plant->ivanov, 7782, 0, 0);
    fatigue(plant->ivanov, 7778, 0, 0, 11);
    const QString prices = "select string_agg(price::text, ' ' order by id) from accounts_dep.fatigue";

    // The older statement computes the reference prices. They are then reset to 99, so Button1's
    // own update has to produce them again.
    db->exec(statementWithProductJoin(12, 2024));
    const QString reference = db->scalar(prices).toString();
    db->exec("update accounts_dep.fatigue set price=99");
    inUtility(
        [&] {
            Form25->setDate(QDate(2024, 12, 10));
            Form25->Button1->click();
            EXPECT_EQ(Form25->fatigue->recordCount(), 8);   // the November entry is not of this date
        },
        QDate(2024, 12, 10));
    EXPECT_EQ(db->scalar(prices).toString(), "20.00 24.00 40.00 48.00 0 0 99 99 99");
    EXPECT_EQ(db->scalar(prices).toString(), reference);
    // The application's statement uses the same month bounds as the older one.
    EXPECT_EQ(prices::averageRateSql(12, 2024).contains("s.data<'01.1.2025' and s.data>='01.12.2024'"), true);
}

}   // namespace
