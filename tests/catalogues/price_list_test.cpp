/*
 * Tests the prices list (Form4) of operations over accounts_dep.oper and its dialog (Form10), both
 * as a catalogue and as a picker. saveOperation drives Form10 through its own pickers, the
 * products list (Form3) and the kinds list (Form8). Each handler is queued just before the button
 * that opens it, and then the product kind combo is set and the dialog is saved. operations counts
 * stored rows for a kind and product kind of the fixture's product. The tests also cover the
 * search, the reserved rows, refusing to delete an operation with journal positions, and the Excel
 * export. The export is written to a temporary folder and read back with the xlsxfile reader.
 */
#include "catalogue_test.h"

#include "catalogues/operation_kind_list.h"
#include "catalogues/price_dialog.h"
#include "catalogues/price_list.h"
#include "catalogues/product_list.h"
#include "data/data_module.h"
#include "platform/xlsx/opener.h"
#include "platform/xlsx_file.h"
#include "domain/spreadsheet_export.h"

#include <QTemporaryDir>

namespace {

class PriceListTest : public CatalogueTest {
protected:
    void inCatalogue(std::function<void()> inList)
    {
        modals.on("Form4", [inList](pf::Form&) {
            inList();
            return pf::ModalResult::Cancel;
        });
        Form1->N4Click();
    }
    // Fills the operation dialog through its pickers and saves it.
    void saveOperation(const QString& mark, const QString& kind, int productKind)
    {
        // The handlers are nested: Form3's is queued inside Form10's before Button3 opens it, and
        // Form8's before Button4. Each one is therefore waiting when its own window opens.
        modals.on("Form10", [=](pf::Form&) {
            modals.on("Form3", [=](pf::Form&) {
                DataModule6->Izdel->locate("marka", mark);
                Form3->Button2->click();
                return pf::ModalResult::None;
            });
            Form10->Button3->click();
            modals.on("Form8", [=](pf::Form&) {
                DataModule6->Vid_oper->locate("vid", kind);
                Form8->Button2->click();
                return pf::ModalResult::None;
            });
            Form10->Button4->click();
            // The combo index is stored as naimen, which operations() matches on.
            Form10->ComboBox1->setCurrentIndex(productKind);
            Form10->Button1->click();
            return pf::ModalResult::None;
        });
    }
    int operations(int kind, int productKind)
    {
        return db->count(QString("accounts_dep.oper where vid=%1 and naimen=%2 and i_id=%3")
                             .arg(kind)
                             .arg(productKind)
                             .arg(plant->product));
    }
};

TEST_F(PriceListTest, PickHandsTheOperationWithItsFactoredPrice)
{
    inClient([&] {
        // The same operation is picked twice with different arguments, and each call must give its
        // own price from the same lowest norm, 10.
        const std::pair<bool, int> days[] = {{true, 4}, {false, 3}};
        const double prices[] = {30, 12};
        for (int i = 0; i < 2; ++i) {
            modals.on("Form4", [&](pf::Form&) {
                EXPECT_EQ(Form4->Button2->text(), "Выбрать");
                EXPECT_FALSE(Form4->Button1->isEnabled());
                Form4->CheckBox1->setChecked(true);   // a pick ignores the norms box
                DataModule6->Oper->locate("id", plant->operation);
                emit Form4->DBGrid1->rowDoubleClicked();
                return pf::ModalResult::None;
            });
            // The double click in the handler picks the row and closes the picker.
            const std::optional<OperationPick> pick = Form4->pick(days[i].first, days[i].second);
            ASSERT_TRUE(pick);
            EXPECT_DOUBLE_EQ(pick->price, prices[i]);   // the lowest norm is 10
            EXPECT_EQ(pick->productId, plant->product);
            EXPECT_EQ(pick->operationId, plant->operation);
            EXPECT_EQ(pick->naimen, 0);
            // The text joins the mark, the kind and the product kind's caption.
            EXPECT_EQ(pick->text, "КС-12; Формовка; Готовая продукция");
        }
    });
}

TEST_F(PriceListTest, AddListsTheNewOperationAtOnceAndRefusesDuplicates)
{
    const int kind = db->scalar("insert into accounts_dep.vid_oper(vid) values ('Распалубка') returning id").toInt();
    inClient([&] {
        inCatalogue([&] {
            const int listed = DataModule6->Oper->recordCount();
            // Product kinds 0 and 1 make two separate operations for the same mark and kind.
            for (int productKind : {0, 1}) {
                saveOperation("КС-12", "Распалубка", productKind);
                Form4->Button1->click();
                EXPECT_EQ(operations(kind, productKind), 1);
            }
            // Both appear in the list at once, without reopening it.
            EXPECT_EQ(DataModule6->Oper->recordCount(), listed + 2);
            // Each new operation is stored with one norm at price 0.
            EXPECT_EQ(
                db->count(QString("accounts_dep.norm n join accounts_dep.oper o on o.id=n.o_id where o.vid=%1 and "
                                  "n.price=0")
                              .arg(kind)),
                2);

            messages.expect("Операция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
            saveOperation("КС-12", "Распалубка", 1);
            Form4->Button1->click();
            EXPECT_EQ(operations(kind, 1), 1);

            // Changing the finished-goods operation into blanks collides with the existing one.
            ASSERT_TRUE(DataModule6->Oper->locate("id", plant->operation));
            modals.on("Form10", [&](pf::Form&) {
                EXPECT_EQ(Form10->caption(), "Изменение данных о цене за операцию");
                EXPECT_EQ(Form10->Edit1->text(), "КС-12");
                EXPECT_EQ(Form10->Edit2->text(), "Формовка");
                Form10->ComboBox1->setCurrentIndex(1);
                messages.expect("Операция с такими параметрами уже заведена!", "Ошибка", pf::MsgIcon::Error);
                Form10->Button1->click();
                // The refusal leaves the dialog open.
                EXPECT_EQ(Form10->modalResult(), pf::ModalResult::None);
                return pf::ModalResult::Cancel;
            });
            Form4->Button2->click();

            modals.on("Form10", [&](pf::Form&) {
                EXPECT_EQ(Form10->caption(), "Заведение новой цены за операцию");
                // An emptied mark counts as an empty field.
                Form10->Edit1->clear();
                messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
                Form10->Button1->click();
                return pf::ModalResult::Cancel;
            });
            Form4->Button1->click();
        });
    });
}

TEST_F(PriceListTest, SearchFindsMarksContainingTheTextAndReservedRowsAreKept)
{
    inClient([&] {
        inCatalogue([&] {
            // С-1 lies inside КС-12, so the search matches by containment.
            Form4->Edit1->setText("С-1");
            EXPECT_EQ(columnTexts(Form4->DBGrid1, 0), QStringList({"КС-12"}));
            Form4->Edit1->setText("%");
            // A percent sign matches no mark, so it is not taken as a wildcard.
            EXPECT_EQ(Form4->DBGrid1->gridModel()->rowCount(), 0);
            Form4->Edit1->setText("  ");
            // A search of only spaces removes the filter.
            EXPECT_FALSE(DataModule6->Oper->filtered());

            // The reserved row ignores Change, Delete and the double click. No handler or message
            // is set, so any window would fail the test.
            ASSERT_TRUE(DataModule6->Oper->locate("id", 7777));
            Form4->Button2->click();
            Form4->Button3->click();
            emit Form4->DBGrid1->rowDoubleClicked();

            ASSERT_TRUE(DataModule6->Oper->locate("id", plant->operation));
            messages.expect("Удалить операцию?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
            Form4->Button3->click();
        });
    });
    EXPECT_EQ(db->count("accounts_dep.oper where id=7777"), 1);
    EXPECT_EQ(db->count(QString("accounts_dep.oper where id=%1").arg(plant->operation)), 0);
}

TEST_F(PriceListTest, AnOperationWithPositionsIsNotDeleted)
{
    plant->addPosition(plant->ivanov, QDate(2024, 6, 3), 1, 8);
    inClient([&] {
        inCatalogue([&] {
            ASSERT_TRUE(DataModule6->Oper->locate("id", plant->operation));
            messages.expect("По операции есть записи в журнале смен.", "Удаление", pf::MsgIcon::Error);
            Form4->Button3->click();
            EXPECT_TRUE(DataModule6->Oper->locate("id", plant->operation));
        });
        DataModule6->Smena1->close();
        DataModule6->Smena1->open();
        EXPECT_EQ(DataModule6->Smena1->recordCount(), 1);   // still in the journal
    });
    EXPECT_EQ(db->count(QString("accounts_dep.oper where id=%1").arg(plant->operation)), 1);
}

TEST_F(PriceListTest, ExcelWritesEveryOperationWithItsOwnPrice)
{
    QTemporaryDir dir;
    // The export folder and the opener are replaced, so the file lands in the temporary folder and
    // the opener records its path.
    spreadsheet::setExportFolder(dir.path());
    xlsxfile::KeepingOpener opener;
    pf::xlsx::setOpener(&opener);
    // The export takes this operation's price from cena_new, the 7.5 checked below.
    db->exec(QString("update accounts_dep.oper set cena_new=7.5 where id=%1").arg(plant->bareOperation));
    inClient([&] {
        inCatalogue([&] {
            Form4->Button5->click();
            EXPECT_EQ(Form4->Button5->text(), "Excel");
            // The first click exports, then the button's text is back and the report dataset is
            // closed.
            EXPECT_FALSE(Form4->XLS_Rep->active());

            // With the opener reporting no registered program, the error is shown and the report
            // closes all the same.
            opener.registered = false;
            messages.expect("Невозможно открыть Microsoft Excel.", "Ошибка", pf::MsgIcon::Error);
            Form4->Button5->click();
            EXPECT_FALSE(Form4->XLS_Rep->active());
        });
    });
    // The globals are put back before the file is read, so later tests do not see them.
    pf::xlsx::setOpener(nullptr);
    spreadsheet::setExportFolder({});
    // Only the first export reached the opener.
    ASSERT_EQ(opener.opened.size(), 1u);
    const xlsxfile::File file = xlsxfile::read(opener.opened.front());
    ASSERT_TRUE(file.valid);
    const xlsxfile::Sheet& sheet = file.sheets.front();
    auto text = [&](int row, int column) { return sheet.text(row, column); };
    EXPECT_EQ(QStringList({text(1, 1), text(1, 2), text(1, 3), text(1, 4)}),
              QStringList({"Марка", "Операция", "Цена", "Вид"}));
    // КС-12's two operations by kind and product kind, then the reserved ones by mark.
    EXPECT_EQ(QStringList({text(2, 1), text(2, 2), text(2, 3), text(2, 4)}),
              QStringList({"КС-12", "Формовка", "0", "Готовая продукция"}));
    EXPECT_EQ(QStringList({text(3, 1), text(3, 2), text(3, 3), text(3, 4)}),
              QStringList({"КС-12", "Формовка", "7.5", "Заготовки"}));   // no norms, still exported
    ASSERT_NE(sheet.find(3, 3), nullptr);
    // The price is written as a number cell, not as text.
    EXPECT_TRUE(sheet.find(3, 3)->number);
    EXPECT_NE(text(9, 1), "");   // 2 operations and 6 reserved ones after the header
    // Nothing follows the last reserved row.
    EXPECT_EQ(text(10, 1), "");
}

}   // namespace
