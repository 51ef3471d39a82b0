/*
 * Tests the classifier groups catalogue (Form26) and its edit dialog (Form29), both as a catalogue
 * and as a picker, with each window reached through the main window's N8Click. The fixture's
 * helpers register a modal handler before the click that opens a window. inCatalogue runs the body
 * while Form26 is up and then cancels it. saveGroup queues the answer for the next Form29, and
 * excludedOf reads the stored exclusion flag straight from cmn_classifier.item. Each test checks
 * what the grid shows and also what the table holds, so a change to the list's query or to the
 * dialog's saving shows up here.
 */
#include "catalogue_test.h"

#include "catalogues/nomenclature_group_dialog.h"
#include "catalogues/nomenclature_group_list.h"
#include "data/data_module.h"

namespace {

class NomenclatureGroupTest : public CatalogueTest {
protected:
    // The handler is registered before N8Click so that it is waiting when Form26 opens. Returning
    // Cancel closes the list once the body has run, so a test can check state after it closes.
    void inCatalogue(std::function<void()> inList)
    {
        modals.on("Form26", [inList](pf::Form&) {
            inList();
            return pf::ModalResult::Cancel;
        });
        Form1->N8Click();
    }
    // Only queues the dialog's answer; the caller must then click Add or Change. An empty optional
    // leaves the checkbox as the dialog opened it, which is how the tests see the previous state
    // carried over. Returning None leaves closing to the dialog's own OK button.
    void saveGroup(const QString& name, std::optional<bool> excluded = {})
    {
        modals.on("Form29", [=](pf::Form&) {
            Form29->Edit1->setText(name);
            if (excluded)
                Form29->CheckBox1->setChecked(*excluded);
            Form29->Button1->click();
            return pf::ModalResult::None;
        });
    }
    // Gives a null QVariant if no group has that caption. quote keeps captions with an apostrophe,
    // such as O'Нил, valid in the SQL.
    QVariant excludedOf(const QString& name)
    {
        return db->scalar("select b_excluded from cmn_classifier.item where s_caption=" + pf::sql::quote(name));
    }
};

TEST_F(NomenclatureGroupTest, AddKeepsTheLastExclusionStateAndChangeRewritesTheGroup)
{
    inClient([&] {
        inCatalogue([&] {
            EXPECT_EQ(Form26->Button3->text(), "Изменить");
            // The spaces around the caption show that saving trims: the lookup below by the bare
            // caption finds it.
            saveGroup(" Плиты O'Нил ", true);
            Form26->Button2->click();
            saveGroup("Сваи");   // the box is left as it was
            Form26->Button2->click();
            EXPECT_EQ(excludedOf("Плиты O'Нил").toInt(), 1);
            // Сваи was saved without touching the box, yet it is excluded, because Add reopened
            // the dialog with the last group's state, true.
            EXPECT_EQ(excludedOf("Сваи").toInt(), 1);
            // The rows are sorted by caption. The second column shows V for an excluded group and
            // nothing otherwise, so Кирпич is the only one shown in use.
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 0),
                      QStringList({"Кирпич", "Плиты O'Нил", "Сваи", "Служебные операции"}));
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 1), QStringList({"", "V", "V", "V"}));

            // Change edits the current row, so the group is selected first.
            ASSERT_TRUE(Form26->item->locate("s_caption", QString("Сваи")));
            modals.on("Form29", [&](pf::Form&) {
                EXPECT_EQ(Form29->Edit1->text(), "Сваи");
                EXPECT_TRUE(Form29->CheckBox1->isChecked());
                Form29->Edit1->setText("Сваи и опоры");
                Form29->CheckBox1->setChecked(false);
                Form29->Button1->click();
                return pf::ModalResult::None;
            });
            Form26->Button3->click();
            EXPECT_EQ(excludedOf("Сваи и опоры").toInt(), 0);
            // The list is re-read after the rename, but the cursor follows the group: "Сваи и
            // опоры" still sorts third, after Кирпич and Плиты.
            EXPECT_EQ(Form26->item->recNo(), 3);
        });
        // Cancelling the list closes its dataset.
        EXPECT_FALSE(Form26->item->active());
    });
}

TEST_F(NomenclatureGroupTest, DeleteIsRefusedForGroupsInUse)
{
    // This group is referred to only by an entry of accounts_dep.fatigue.
    const int withEntries =
        db->scalar("insert into cmn_classifier.item(s_caption) values ('Уборка') returning id").toInt();
    db->exec(QString("insert into accounts_dep.fatigue(id_p, id_o, id_nom, d_date, cnt, price) values (%1, 7777, %2, "
                     "'2024-06-03', 8, 100)")
                 .arg(plant->ivanov)
                 .arg(withEntries));
    // This group has a product but no positions, to show that the product check does not depend on
    // positions.
    const int bare = db->scalar("insert into cmn_classifier.item(s_caption) values ('Пустая') returning id").toInt();
    db->exec(QString("insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item) values ('Б-1', %1)").arg(bare));
    // This gives the fixture's product, in Кирпич, a position.
    plant->addPosition(plant->ivanov, QDate(2024, 6, 3), 1, 8);

    // Each pair is a group and the error its delete must show. Each delete ends there and asks no
    // question.
    const std::pair<const char*, const char*> refusals[] = {
        {"Кирпич", "В номенклатурной группе есть изделия."},    // products, with positions
        {"Пустая", "В номенклатурной группе есть изделия."},    // products without positions
        {"Уборка", "В номенклатурной группе есть операции."},   // utility-work entries
    };
    inClient([&] {
        inCatalogue([&] {
            for (const auto& [group, message] : refusals) {
                ASSERT_TRUE(Form26->item->locate("s_caption", QString::fromUtf8(group)));
                messages.expect(QString::fromUtf8(message), "Удаление", pf::MsgIcon::Error);
                Form26->Button1->click();
            }
            // No group was deleted: the fixture's two groups and the two added here are all still
            // at level 2.
            EXPECT_EQ(db->count("cmn_classifier.item where id_level=2"), 4);
        });
    });
}

TEST_F(NomenclatureGroupTest, DeleteAsksAndReturnsToTheRowNumber)
{
    db->exec("insert into cmn_classifier.item(s_caption) values ('А-группа'), ('Б-группа')");
    inClient([&] {
        inCatalogue([&] {
            ASSERT_TRUE(Form26->item->locate("s_caption", QString("Б-группа")));
            // Answering No keeps all four groups.
            messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::No);
            Form26->Button1->click();
            EXPECT_EQ(Form26->item->recordCount(), 4);
            messages.expect("Удалить позицию из списка?", "Удаление", pf::MsgIcon::Question, pf::MsgResult::Yes);
            Form26->Button1->click();
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 0), QStringList({"А-группа", "Кирпич", "Служебные операции"}));
            // Б-группа was the second of four rows. The cursor goes back to row number 2, now
            // Кирпич, and not to the first row.
            EXPECT_EQ(Form26->item->recNo(), 2);
        });
    });
}

TEST_F(NomenclatureGroupTest, PickerOffersGroupsInUseWithoutTheExclusionColumn)
{
    db->exec("insert into cmn_classifier.item(s_caption, b_excluded) values ('Архив', 1), ('Бетон', 0)");
    inClient([&] {
        // pick() shows Form26 modally in its picker mode. This handler checks that mode: Add and
        // Delete are off, the window is narrower and the exclusion column is hidden.
        modals.on("Form26", [&](pf::Form&) {
            EXPECT_EQ(Form26->Button3->text(), "Выбрать");
            EXPECT_FALSE(Form26->Button1->isEnabled());
            EXPECT_FALSE(Form26->Button2->isEnabled());
            EXPECT_EQ(Form26->width(), 460);
            EXPECT_EQ(visibleTitles(Form26->DBGrid1), QStringList({"Наименование"}));
            // Excluded groups, Архив and Служебные операции, are not offered.
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 0), QStringList({"Бетон", "Кирпич"}));
            // The search narrows the list to Кирпич, so the double click picks it.
            Form26->Edit1->setText("Ки");
            emit Form26->DBGrid1->rowDoubleClicked();
            return pf::ModalResult::None;
        });
        const std::optional<GroupPick> pick = Form26->pick();
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->id, plant->group);
        EXPECT_EQ(pick->caption, "Кирпич");
        // Everything is given back for the catalogue.
        EXPECT_TRUE(Form26->Button1->isEnabled());
        EXPECT_TRUE(Form26->Button2->isEnabled());
        EXPECT_EQ(Form26->width(), 585);
        // Closing the picker also removes the search filter.
        EXPECT_FALSE(Form26->item->filtered());
        inCatalogue([&] {
            Form26->Edit1->clear();
            EXPECT_EQ(visibleTitles(Form26->DBGrid1), QStringList({"Наименование", "Не используется"}));
            // With the exclusion column back and the search cleared, all four groups are listed,
            // Архив included.
            EXPECT_EQ(Form26->item->recordCount(), 4);
        });
    });
}

TEST_F(NomenclatureGroupTest, PickerNeverOffersAnExcludedGroupWhateverTheSearchHolds)
{
    db->exec("insert into cmn_classifier.item(s_caption, b_excluded) values ('Архив', 1), ('Арка', 0)");
    inClient([&] {
        modals.on("Form26", [&](pf::Form&) {
            Form26->Edit1->setText("Ар");
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 0), QStringList({"Арка"}));
            return pf::ModalResult::Cancel;   // the text stays in the box
        });
        // A cancelled pick yields no value.
        EXPECT_FALSE(Form26->pick());
        modals.on("Form26", [&](pf::Form&) {
            // Reopening empties the search box, and the excluded Архив is still left out.
            EXPECT_EQ(Form26->Edit1->text(), "");
            EXPECT_EQ(columnTexts(Form26->DBGrid1, 0), QStringList({"Арка", "Кирпич"}));
            return pf::ModalResult::Cancel;
        });
        EXPECT_FALSE(Form26->pick());
    });
}

}   // namespace
