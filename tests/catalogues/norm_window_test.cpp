/*
 * Tests the norms window (Form22), which opens from the prices list (Form4) when its norms
 * checkbox is on and a row is double-clicked. inNorms nests the handlers: Form4's handler sets the
 * box, locates the fixture's operation in DataModule6->Oper, queues Form22's handler and fires the
 * double click. type writes through the grid model's setData as a cell editor would. The tests
 * check the order of the grid and the stored rows of accounts_dep.norm. They also check the
 * messages for bad input, a commit of an open editor before saving, and what the prices list shows
 * for the operation once the norms window closes. The fixture's operation starts with norms 100 at
 * 12.50 and 120 at 10.00.
 */
#include "catalogue_test.h"

#include "catalogues/norm_window.h"
#include "catalogues/price_list.h"
#include "data/data_module.h"

#include <QLineEdit>

namespace {

class NormWindowTest : public CatalogueTest {
protected:
    // Opens the norms of the fixture's operation from the prices list.
    void inNorms(std::function<void()> body)
    {
        // Form22's handler is queued only once Form4 is up, just before the double click that
        // opens Form22. Form4 is cancelled after the norms window has gone.
        modals.on("Form4", [&, body](pf::Form&) {
            Form4->CheckBox1->setChecked(true);
            EXPECT_TRUE(DataModule6->Oper->locate("id", plant->operation));
            modals.on("Form22", [body](pf::Form&) {
                body();
                return pf::ModalResult::None;
            });
            emit Form4->DBGrid1->rowDoubleClicked();
            return pf::ModalResult::Cancel;
        });
        Form1->N4Click();
    }
    // Types a text into a cell as the grid's editor hands it on.
    static void type(int row, const QString& field, const QString& text)
    {
        // Going through setData with EditRole is where an editor's commit lands, so the model's
        // parsing, checks and saving run as they would for typing.
        auto* model = Form22->DBGrid1->gridModel();
        model->setData(model->index(row, Form22->DBGrid1->columnOf(field)), text, Qt::EditRole);
    }
    static QStringList column(const QString& field)
    {
        // The column includes the empty new row at the bottom, shown as "".
        return columnTexts(Form22->DBGrid1, Form22->DBGrid1->columnOf(field));
    }
    // Reads the prices list's current row, so a test sees what the list shows after the norms
    // window closes.
    QString operRow(const QString& field) { return DataModule6->Oper->fieldByName(field).asString(); }
};

TEST_F(NormWindowTest, NormsAreEditedInPlaceInNormOrderAndEscSaves)
{
    inClient([&] {
        inNorms([&] {
            EXPECT_EQ(Form22->caption(), "Норматив");
            EXPECT_EQ(visibleTitles(Form22->DBGrid1), QStringList({"Норматив", "Цена", "Премия, %"}));
            EXPECT_EQ(column("norma"), QStringList({"100", "120", ""}));   // and the new row
            EXPECT_EQ(column("price"), QStringList({"12.50", "10.00", ""}));

            // A new norm is stored at once for this operation and stays current where the order puts it.
            type(2, "norma", "90");
            // 90 sorts before 100, so the new row moves to the top and stays current at record 1.
            EXPECT_EQ(column("norma"), QStringList({"90", "100", "120", ""}));
            EXPECT_EQ(Form22->norm->recNo(), 1);
            EXPECT_EQ(db->count(QString("accounts_dep.norm where o_id=%1 and norma=90").arg(plant->operation)), 1);
            // A comma is read as the decimal point, and the price keeps the three decimals typed.
            type(0, "price", "7,125");
            EXPECT_EQ(column("price"), QStringList({"7.125", "12.50", "10.00", ""}));

            // Moving a norm past the others keeps the grid on it.
            type(0, "norma", "130");
            // 130 moves the row from the top to third place, after 100 and 120.
            EXPECT_EQ(column("norma"), QStringList({"100", "120", "130", ""}));
            EXPECT_EQ(Form22->norm->fieldByName("norma").asInteger(), 130);

            // Every message expected here must be shown once, by the type call right after it.
            messages.expect("Введите число: \"дешево\" не число.", "Ошибка", pf::MsgIcon::Error);
            type(2, "price", "дешево");
            // A pasted negative norm, price or bonus is refused by the column's name.
            for (const auto& [field, text, message] :
                 {std::tuple{"price", "-5", "Поле \"Цена\": \"-5\" меньше 0."},
                  std::tuple{"price", "-0,5", "Поле \"Цена\": \"-0,5\" меньше 0."},
                  std::tuple{"norma", "-10", "Поле \"Норматив\": \"-10\" меньше 0."},
                  std::tuple{"prize", "-1", "Поле \"Премия, %\": \"-1\" меньше 0."}}) {
                messages.expect(message, "Ошибка", pf::MsgIcon::Error);
                type(2, field, text);
            }
            // None of the refused inputs changed a price. The 7.125 row is now third, after the
            // norms 100 and 120.
            EXPECT_EQ(column("price"), QStringList({"12.50", "10.00", "7.125", ""}));

            CatalogueTest::press(Form22, Qt::Key_Escape);
            // Esc closes the window with Ok, which keeps the edits.
            EXPECT_EQ(Form22->modalResult(), pf::ModalResult::Ok);
        });
        // When both windows close, the prices list's dataset is closed.
        EXPECT_FALSE(DataModule6->Oper->active());
    });
    // The lowest stored price is the 7.125 typed earlier, so the edits reached the database.
    EXPECT_EQ(
        db->scalar(QString("select min(price) from accounts_dep.norm where o_id=%1").arg(plant->operation)).toDouble(),
        7.125);
}

TEST_F(NormWindowTest, ARealNormReplacesTheZeroPriceANewOperationIsListedWith)
{
    // What "Добавить" of the prices list stores with a new operation.
    db->exec(QString("insert into accounts_dep.norm(o_id, price) values (%1, 0)").arg(plant->bareOperation));
    inClient([&] {
        modals.on("Form4", [&](pf::Form&) {
            Form4->CheckBox1->setChecked(true);
            EXPECT_TRUE(DataModule6->Oper->locate("id", plant->bareOperation));
            // The operation's only norm row has price 0, so the list shows 0.
            EXPECT_EQ(operRow("cena"), "0");
            modals.on("Form22", [&](pf::Form&) {
                // Row 1 is the empty new row. Typing norm 100 there takes the place of the
                // zero-price row, so one norm is left.
                type(1, "norma", "100");   // a new row below the zero price
                EXPECT_EQ(column("norma"), QStringList({"100", ""}));
                type(0, "price", "15");
                Form22->Button1->click();
                return pf::ModalResult::None;
            });
            emit Form4->DBGrid1->rowDoubleClicked();
            // Back in the list, the operation shows one norm and the price just typed, 15.
            EXPECT_EQ(operRow("norma"), "1");
            EXPECT_EQ(operRow("cena"), "15");
            return pf::ModalResult::Cancel;
        });
        Form1->N4Click();
    });
}

TEST_F(NormWindowTest, SavingShowsTheNewCountAndTheLastNormStays)
{
    inClient([&] {
        modals.on("Form4", [&](pf::Form&) {
            Form4->CheckBox1->setChecked(true);
            DataModule6->Oper->locate("id", plant->operation);
            const int row = DataModule6->Oper->recNo();
            modals.on("Form22", [&](pf::Form&) {
                // Button2 deletes the current norm, here the first one, 100.
                Form22->norm->first();
                Form22->Button2->click();
                EXPECT_EQ(column("norma"), QStringList({"120", ""}));
                Form22->Button2->click();   // the last norm stays
                EXPECT_EQ(column("norma"), QStringList({"120", ""}));
                Form22->Button1->click();
                return pf::ModalResult::None;
            });
            emit Form4->DBGrid1->rowDoubleClicked();
            // The list is re-read after the norms window closes, yet it stays on the same row.
            EXPECT_EQ(DataModule6->Oper->recNo(), row);
            EXPECT_EQ(operRow("norma"), "1");
            // It shows one norm and the price of the remaining norm, 120 at 10.00.
            EXPECT_EQ(operRow("cena"), "10");

            // Unchecked, a double click edits the operation instead.
            Form4->CheckBox1->setChecked(false);
            // Form10 is cancelled at once; the test only needs it to be the window that opens.
            modals.on("Form10", [](pf::Form&) { return pf::ModalResult::Cancel; });
            emit Form4->DBGrid1->rowDoubleClicked();
            return pf::ModalResult::Cancel;
        });
        Form1->N4Click();
    });
}

}   // namespace

namespace {

TEST_F(NormWindowTest, SavingWhileACellIsTypedStoresItFirst)
{
    inClient([&] {
        inNorms([&] {
            // The window is shown so that the grid can open a real cell editor in its viewport.
            Form22->show();
            QModelIndex cell = Form22->DBGrid1->gridModel()->index(0, Form22->DBGrid1->columnOf("price"));
            Form22->DBGrid1->setCurrentIndex(cell);
            Form22->DBGrid1->edit(cell);
            auto* editor = Form22->DBGrid1->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            // The text sits only in the open editor; the model has not received it yet.
            editor->setText("5,5");
            Form22->Button1->click();   // what Enter reaches, being the default button
            EXPECT_EQ(Form22->modalResult(), pf::ModalResult::Ok);
        });
    });
    // The lowest stored price is 5.5, read from "5,5", so the click committed the open editor
    // before the window saved and closed.
    EXPECT_EQ(
        db->scalar(QString("select min(price) from accounts_dep.norm where o_id=%1").arg(plant->operation)).toDouble(),
        5.5);
}

TEST_F(NormWindowTest, TabAfterANewNormGoesOnToItsPriceWhereverItMoved)
{
    inClient([&] {
        inNorms([&] {
            pf::DbGrid* grid = Form22->DBGrid1;
            // Row 2 is the empty new row below the two norms.
            const QModelIndex fresh = grid->gridModel()->index(2, grid->columnOf("norma"));
            grid->setCurrentIndex(fresh);
            grid->edit(fresh);
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText("70");
            // What the cell editor's delegate does on Tab.
            emit grid->itemDelegate()->commitData(editor);
            // EditNextItem asks the view to move on to the next cell and open its editor.
            emit grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            // The 70 is stored and sorts to the top.
            EXPECT_EQ(column("norma"), QStringList({"70", "100", "120", ""}));
            EXPECT_EQ(grid->currentIndex().row(), 0);
            // The current cell follows the new row to row 0 and moves on to its price, not to
            // whatever row 2 now holds.
            EXPECT_EQ(grid->currentIndex().column(), grid->columnOf("price"));
            int open = 0;   // the price's editor; the norm's was dropped with the re-read
            for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
                open += e != editor && e->isVisibleTo(grid) ? 1 : 0;
            EXPECT_EQ(open, 1);
        });
    });
}

}   // namespace
