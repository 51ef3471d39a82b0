/*
 * Tests the products list (Form3) over cmn_gds_and_srv.gds_and_srv and its dialog (Form7), both as
 * a catalogue and as a picker, opened through the main window's N3Click. saveProduct queues the
 * dialog's answer for the next Add or Change click, and products counts stored rows by exact mark.
 * The tests cover trimming, duplicate marks that differ in case or spaces, empty fields and bad
 * rates, and the rate box's key filter. They also cover reserved products and a delete that asks
 * two questions in turn, where the answers decide whether the operations, the product and its
 * positions go. The last test checks TForm3::positionCountFrom, the date from which positions are
 * counted before a delete.
 */
#include "catalogue_test.h"

#include "catalogues/product_dialog.h"
#include "catalogues/product_list.h"
#include "data/data_module.h"

namespace {

class ProductListTest : public CatalogueTest {
protected:
    void inCatalogue(std::function<void()> inList)
    {
        modals.on("Form3", [inList](pf::Form&) {
            inList();
            return pf::ModalResult::Cancel;
        });
        Form1->N3Click();
    }
    // Saves the dialog with these fields; the dialog must stay open when refused.
    void saveProduct(const QString& mark, const QString& rate, const QString& group)
    {
        modals.on("Form7", [=](pf::Form&) {
            Form7->Edit1->setText(mark);
            Form7->Edit2->setText(rate);
            // findText gives -1 for a group not in the combo, which leaves the combo with no
            // selection. The empty-fields refusal below relies on this.
            Form7->cb_item->setCurrentIndex(Form7->cb_item->findText(group));
            Form7->Button1->click();
            return pf::ModalResult::None;
        });
    }
    int products(const QString& mark)
    {
        return db->count("cmn_gds_and_srv.gds_and_srv where s_caption=" + pf::sql::quote(mark));
    }
    bool selectReserved() { return DataModule6->Izdel->locate("id", 7777); }
};

TEST_F(ProductListTest, AddChangeAndRefuseDuplicatesAndEmptyFields)
{
    db->exec("insert into cmn_classifier.item(s_caption, b_excluded) values ('Старая группа', 1)");
    inClient([&] {
        inCatalogue([&] {
            // An excluded group is not offered.
            modals.on("Form7", [&](pf::Form&) {
                EXPECT_EQ(Form7->caption(), "Заведение нового изделия (7)");
                EXPECT_EQ(Form7->cb_item->findText("Старая группа"), -1);
                EXPECT_NE(Form7->cb_item->findText("Кирпич"), -1);
                return pf::ModalResult::Cancel;
            });
            Form3->Button1->click();

            // The mark is trimmed and the comma is read as a decimal point. The SQL below doubles
            // the apostrophe to find the mark.
            saveProduct("  O'Нил-1 ", "3,5", "Кирпич");
            Form3->Button1->click();
            EXPECT_EQ(db->scalar("select massa from cmn_gds_and_srv.gds_and_srv where s_caption='O''Нил-1'").toDouble(),
                      3.5);

            // Duplicates are found ignoring letter case and trailing spaces.
            for (const char* duplicate : {"кс-12", "КС-12 "}) {
                messages.expect("Такая марка изделия уже заведена!", "Ошибка", pf::MsgIcon::Error);
                saveProduct(duplicate, "1", "Кирпич");
                Form3->Button1->click();
            }
            // An empty mark, a blank rate and a group missing from the combo each count as an
            // empty field.
            for (auto [mark, rate, group] : {std::tuple{"", "1", "Кирпич"}, std::tuple{"Н-1", " ", "Кирпич"},
                                             std::tuple{"Н-1", "1", "нет такой"}}) {
                messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
                saveProduct(mark, rate, group);
                Form3->Button1->click();
            }
            messages.expect("Поле \"Расценка\": \"1.2.3\" не число.", "Ошибка", pf::MsgIcon::Error);
            saveProduct("Н-1", "1.2.3", "Кирпич");
            Form3->Button1->click();
            // None of the refused saves stored Н-1.
            EXPECT_EQ(products("Н-1"), 0);

            // A change that keeps its own mark is accepted; the list returns to the row.
            ASSERT_TRUE(DataModule6->Izdel->locate("marka", QString("КС-12")));
            const int row = DataModule6->Izdel->recNo();
            modals.on("Form7", [&](pf::Form&) {
                EXPECT_EQ(Form7->caption(), "Изменение данных изделия (7)");
                EXPECT_EQ(Form7->Edit1->text(), "КС-12");
                // The stored rate 2.5 is shown with a point.
                EXPECT_EQ(Form7->Edit2->text(), "2.5");
                EXPECT_EQ(Form7->cb_item->currentText(), "Кирпич");
                Form7->Edit2->setText("4");
                Form7->Button1->click();
                return pf::ModalResult::None;
            });
            Form3->Button2->click();
            EXPECT_EQ(
                db->scalar(QString("select massa from cmn_gds_and_srv.gds_and_srv where id=%1").arg(plant->product))
                    .toDouble(),
                4.0);
            // After the change the list returns to the same row.
            EXPECT_EQ(DataModule6->Izdel->recNo(), row);
        });
    });
}

TEST_F(ProductListTest, RateBoxTakesDigitsAndAPointForAComma)
{
    inClient([&] {
        // The keys 1, comma, a, 5 and minus are sent one by one to the rate box, as typed. Form7
        // is not opened for this.
        for (const auto& [key, text] :
             {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_Comma, ","}, std::pair{Qt::Key_A, "a"},
              std::pair{Qt::Key_5, "5"}, std::pair{Qt::Key_Minus, "-"}})
            press(Form7->Edit2, key, QString::fromLatin1(text));
        // The letter and the minus are dropped and the comma becomes a point.
        EXPECT_EQ(Form7->Edit2->text(), "1.5");
    });
}

TEST_F(ProductListTest, ReservedProductsCannotBeChangedPickedOrDeleted)
{
    inClient([&] {
        inCatalogue([&] {
            ASSERT_TRUE(selectReserved());
            Form3->Button2->click();   // no dialog: an unexpected window would fail the test
            Form3->Button3->click();   // no question
            emit Form3->DBGrid1->rowDoubleClicked();
        });
        // In picker mode Add and Delete are off, and the reserved row can still be selected.
        modals.on("Form3", [&](pf::Form&) {
            EXPECT_FALSE(Form3->Button1->isEnabled());
            EXPECT_FALSE(Form3->Button3->isEnabled());
            EXPECT_TRUE(selectReserved());
            emit Form3->DBGrid1->rowDoubleClicked();
            // A double click on the reserved product leaves the picker open.
            EXPECT_EQ(Form3->modalResult(), pf::ModalResult::None);
            DataModule6->Izdel->locate("marka", QString("КС-12"));
            Form3->Button2->click();
            return pf::ModalResult::None;
        });
        const std::optional<ProductPick> pick = Form3->pick();
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->id, plant->product);
        EXPECT_EQ(pick->marka, "КС-12");
        // When the pick ends, Button2 is no longer the default button.
        EXPECT_FALSE(Form3->Button2->isDefault());
    });
    EXPECT_EQ(db->count("cmn_gds_and_srv.gds_and_srv where id=7777"), 1);
}

TEST_F(ProductListTest, DeleteAsksInOrderAndTakesPositionsOutOfTheTimesheet)
{
    const QDate day(2024, 6, 3);
    // This is a journal position of the fixture's operation on the day whose hours the timesheet
    // cell d3 holds.
    plant->addPosition(plant->ivanov, day, 1, 8);
    plant->addPosition(plant->ivanov, day, 1, 2, 10, 0, "no", plant->bareOperation);
    // Another product's position keeps its hours in the same cell.
    const int other = db->scalar("insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item) values ('ПБ-1', "
                                 "1) returning id")
                          .toInt();
    // The other product's position has time 3, the value d3 must keep.
    db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, smena, time) values (%1, "
                     "%2, 7777, 1, 1, '2024-06-03', 1, 3)")
                 .arg(plant->ivanov)
                 .arg(other));
    // The timesheet cell starts at 13 and must end at 3 once КС-12's positions are taken out.
    db->exec(QString("insert into accounts_dep.h_tabel(w_id, month, year, smena, d3) values (%1, 6, 2024, 1, 13)")
                 .arg(plant->ivanov));
    const QString question = "По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут удалены. "
                             "Удалить изделие? ";
    inClient([&] {
        inCatalogue([&] {
            // Yes to the operations, No to the product: operations go, the rest stays.
            ASSERT_TRUE(DataModule6->Izdel->locate("marka", QString("КС-12")));
            messages.expect("По изделию есть расценки они будут удалены!!!", "Удаление", pf::MsgIcon::Question,
                            pf::MsgResult::Yes);
            messages.expect(question, "Удаление", pf::MsgIcon::Question, pf::MsgResult::No);
            Form3->Button3->click();
            // The operations are gone, but both КС-12 positions are still in the journal.
            EXPECT_EQ(db->count(QString("accounts_dep.oper where i_id=%1").arg(plant->product)), 0);
            EXPECT_EQ(db->count(QString("accounts_dep.smena where i_id=%1").arg(plant->product)), 2);
            EXPECT_EQ(DataModule6->Izdel->recNo(), 1);   // reopened at the first row
        });
        // An operation is added back so that the first question is asked again in the second
        // round.
        db->exec(QString("insert into accounts_dep.oper(vid, naimen, i_id) values (%1, 0, %2)")
                     .arg(plant->kind)
                     .arg(plant->product));
        inCatalogue([&] {
            // No to the operations still leads to the product question; Yes there deletes it and its positions.
            ASSERT_TRUE(DataModule6->Izdel->locate("marka", QString("КС-12")));
            messages.expect("По изделию есть расценки они будут удалены!!!", "Удаление", pf::MsgResult::No);
            // The second message carries no icon argument.
            messages.expect(question, "Удаление", pf::MsgResult::Yes);
            Form3->Button3->click();
        });
    });
    EXPECT_EQ(db->count(QString("cmn_gds_and_srv.gds_and_srv where id=%1").arg(plant->product)), 0);
    EXPECT_EQ(db->count(QString("accounts_dep.smena where i_id=%1").arg(plant->product)), 0);
    // The operation added between the rounds survives, because the first question was answered No.
    EXPECT_EQ(db->count(QString("accounts_dep.oper where i_id=%1").arg(plant->product)), 1);
    EXPECT_EQ(db->scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1").arg(plant->ivanov)).toInt(), 3);
}

TEST_F(ProductListTest, PositionCountStartsOnDayOneOfLastMonthOfTheYear2000)
{
    // The bound is day one of the month before today's month, moved to the year 2000. January
    // wraps to December, as in the first pair.
    const std::pair<QDate, QDate> bounds[] = {{QDate(2024, 1, 15), QDate(2000, 12, 1)},
                                              {QDate(2024, 3, 31), QDate(2000, 2, 1)},
                                              {QDate(2025, 12, 1), QDate(2000, 11, 1)}};
    for (const auto& [today, from] : bounds)
        EXPECT_EQ(TForm3::positionCountFrom(today), from) << today.toString().toStdString();

    // In March the bound is 1 February 2000: a position of January 2000 is not counted.
    const int lone = db->scalar("insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item) values ('Л-1', 1) "
                                "returning id")
                         .toInt();
    // This position of 31 January 2000 lies before the March bound of 1 February 2000.
    db->exec(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, smena, time) values (%1, "
                     "%2, 7777, 1, 1, '2000-01-31', 1, 3)")
                 .arg(plant->ivanov)
                 .arg(lone));
    inClient(
        [&] {
            inCatalogue([&] {
                ASSERT_TRUE(DataModule6->Izdel->locate("marka", QString("Л-1")));
                // Л-1 has no operations and no counted positions, so only the plain question is
                // asked.
                messages.expect("Удалить изделие? ", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
                Form3->Button3->click();
            });
        },
        QDate(2024, 3, 10));
    // Л-1 is deleted.
    EXPECT_EQ(db->count(QString("cmn_gds_and_srv.gds_and_srv where id=%1").arg(lone)), 0);
}

}   // namespace
