/*
 * Tests the operation kinds catalogue (Form8) over accounts_dep.vid_oper and its edit dialog
 * (Form9), opened through the main window's N6Click. inCatalogue keeps the list open for the body
 * and then cancels it. saveKind queues the dialog's answer for the next Add or Change click, and
 * kinds counts stored rows with exactly that text. The tests cover trimming and duplicate checks
 * that ignore letter case. They also cover refusing to delete a kind whose operations have journal
 * positions, and the reserved ids that are neither changed, deleted nor picked.
 */
#include "catalogue_test.h"

#include "catalogues/operation_kind_dialog.h"
#include "catalogues/operation_kind_list.h"
#include "data/data_module.h"

namespace {

class OperationKindTest : public CatalogueTest {
protected:
    void inCatalogue(std::function<void()> inList)
    {
        modals.on("Form8", [inList](pf::Form&) {
            inList();
            return pf::ModalResult::Cancel;
        });
        Form1->N6Click();
    }
    void saveKind(const QString& name)
    {
        modals.on("Form9", [=](pf::Form&) {
            Form9->Edit1->setText(name);
            Form9->Button1->click();
            return pf::ModalResult::None;
        });
    }
    // This counts by exact text, so a count of 1 also shows the case and spacing the name was
    // stored with.
    int kinds(const QString& name) { return db->count("accounts_dep.vid_oper where vid=" + pf::sql::quote(name)); }
};

TEST_F(OperationKindTest, AddRenameRefuseAndDelete)
{
    inClient([&] {
        inCatalogue([&] {
            EXPECT_FALSE(Form8->Edit1->isVisible());   // no search here
            modals.on("Form9", [&](pf::Form&) {
                EXPECT_EQ(Form9->caption(), "Заведение нового вида операций");
                // The spaces are trimmed on saving, and the apostrophe must survive the SQL.
                Form9->Edit1->setText(" Armirovka O'K ");
                Form9->Button1->click();
                return pf::ModalResult::None;
            });
            Form8->Button1->click();
            EXPECT_EQ(kinds("Armirovka O'K"), 1);
            // The list is re-read and the new kind is current at row 1.
            EXPECT_EQ(DataModule6->Vid_oper->recNo(), 1);

            messages.expect("Такая операция уже заведена!", "Ошибка", pf::MsgIcon::Error);
            // This differs from the fixture's Формовка only in letter case, and is still refused
            // as a duplicate.
            saveKind("ФОРМОВКА");
            Form8->Button1->click();
            messages.expect("Все поля должны быть заполнены!", "Ошибка", pf::MsgIcon::Error);
            // A name of only spaces counts as empty.
            saveKind("  ");
            Form8->Button1->click();

            // Its own name in another letter case is accepted; another kind's name is not.
            ASSERT_TRUE(DataModule6->Vid_oper->locate("vid", QString("Формовка")));
            modals.on("Form9", [&](pf::Form&) {
                EXPECT_EQ(Form9->caption(), "Изменение данных вида операции");
                EXPECT_EQ(Form9->Edit1->text(), "Формовка");
                Form9->Edit1->setText("ФОРМОВКА");
                Form9->Button1->click();
                return pf::ModalResult::None;
            });
            Form8->Button2->click();
            EXPECT_EQ(kinds("ФОРМОВКА"), 1);
            ASSERT_TRUE(DataModule6->Vid_oper->locate("vid", QString("ФОРМОВКА")));
            messages.expect("Такая операция уже заведена!", "Ошибка", pf::MsgIcon::Error);
            // In lower case this collides with the other kind, Armirovka O'K, and is refused.
            saveKind("armirovka o'k");
            Form8->Button2->click();

            ASSERT_TRUE(DataModule6->Vid_oper->locate("vid", QString("Armirovka O'K")));
            messages.expect("Удалить вид операции?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
            Form8->Button3->click();
            EXPECT_EQ(kinds("Armirovka O'K"), 0);
        });
    });
}

TEST_F(OperationKindTest, AKindWhoseOperationsHavePositionsIsNotDeleted)
{
    // This is a journal position of the fixture's operation, whose kind is plant->kind.
    plant->addPosition(plant->ivanov, QDate(2024, 6, 3), 1, 8);
    inClient([&] {
        inCatalogue([&] {
            ASSERT_TRUE(DataModule6->Vid_oper->locate("id", plant->kind));
            messages.expect("По виду операции есть записи в журнале смен.", "Удаление", pf::MsgIcon::Error);
            Form8->Button3->click();
        });
        DataModule6->Smena1->close();
        // Reopening Smena1 reads the journal from the database again, so its count shows that the
        // position was not removed.
        DataModule6->Smena1->open();
        EXPECT_EQ(DataModule6->Smena1->recordCount(), 1);   // still in the journal
    });
    EXPECT_EQ(kinds("Формовка"), 1);
}

TEST_F(OperationKindTest, ReservedKindsAreNeitherChangedNorPickedNorDeleted)
{
    inClient([&] {
        inCatalogue([&] {
            // No handler for Form9 and no expected message is set, so any dialog or question
            // raised by Change, Delete or a double click on a reserved row would fail the test.
            for (int reserved : {7777, 7778, 7782}) {
                ASSERT_TRUE(DataModule6->Vid_oper->locate("id", reserved));
                Form8->Button2->click();
                Form8->Button3->click();
                emit Form8->DBGrid1->rowDoubleClicked();
            }
        });
        // In picker mode Button2 becomes the pick button, and Add and Delete are off.
        modals.on("Form8", [&](pf::Form&) {
            EXPECT_EQ(Form8->Button2->text(), "Выбрать");
            EXPECT_FALSE(Form8->Button1->isEnabled());
            EXPECT_FALSE(Form8->Button3->isEnabled());
            DataModule6->Vid_oper->locate("id", 7778);
            emit Form8->DBGrid1->rowDoubleClicked();
            // A double click on a reserved kind leaves the picker open.
            EXPECT_EQ(Form8->modalResult(), pf::ModalResult::None);
            DataModule6->Vid_oper->locate("vid", QString("Формовка"));
            emit Form8->DBGrid1->rowDoubleClicked();
            return pf::ModalResult::None;
        });
        const std::optional<KindPick> pick = Form8->pick();
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->id, plant->kind);
        EXPECT_EQ(pick->vid, "Формовка");
    });
    // All three reserved kinds are still stored.
    EXPECT_EQ(db->count("accounts_dep.vid_oper where id in (7777, 7778, 7782)"), 3);
}

}   // namespace
