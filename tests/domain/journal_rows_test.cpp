/*
 * Checks journal_rows::insert against the accounts_dep.smena row it stores. Each test inserts one
 * position through the data module's connection, then reads every written column back as one
 * '/'-joined string. The first test sets every field. The second leaves out quantity, defects and
 * the entry date and checks the values stored in their place.
 */
#include "kit/journal_fixture.h"

#include "data/data_module.h"
#include "domain/journal_rows.h"

namespace {

class JournalRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module.ADO_DB->setConnectionString(db.connectionString());
        module.ADO_DB->open();
    }
    // Every column the writer sets, as text.
    QString stored(qint64 id)
    {
        // concat_ws skips nulls instead of leaving empty fields, so matching the fixed number of
        // parts also shows that none of these columns is null.
        return db
            .scalar(QString("select concat_ws('/', w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, ok, "
                            "prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) from "
                            "accounts_dep.smena where id=%1")
                        .arg(id))
            .toString();
    }
    kit::TestDatabase db;
    JournalFixture plant{db};
    TDataModule6 module;
};

TEST_F(JournalRowsTest, APositionIsWrittenWithAllItsColumnsAndItsId)
{
    // Quantity is passed as text and comes back as 10.5, and price 0.0312 is stored unchanged. The
    // tail shows ok written as no, and prize and the document and goods columns written as 0.
    const qint64 id = journal_rows::insert(module,
                                           {.worker = plant.ivanov,
                                            .product = plant.product,
                                            .operation = plant.operation,
                                            .price = 0.0312,
                                            .quantity = QStringLiteral("10.5"),
                                            .defects = 2,
                                            .date = QDate(2024, 6, 3),
                                            .shift = 3,
                                            .colour = 7,
                                            .hours = 8,
                                            .entered = QDate(2024, 6, 5)});
    EXPECT_EQ(db.count("accounts_dep.smena"), 1);
    EXPECT_EQ(stored(id),
              QString("%1/%2/%3/0.0312/10.5/2/2024-06-03/3/7/8/no/0/0/0/0/0/0")
                  .arg(plant.ivanov)
                  .arg(plant.product)
                  .arg(plant.operation));
    // The entry date is stored as a timestamp at midnight of the given day.
    EXPECT_EQ(db.scalar(QString("select vvod::text from accounts_dep.smena where id=%1").arg(id)).toString(),
              "2024-06-05 00:00:00");
}

TEST_F(JournalRowsTest, APayRowIsOneUnitEnteredNowWhenNoDateIsGiven)
{
    // Without quantity, defects or entry date, the row gets quantity 1, defects 0 and a current
    // vvod. The repeated number in product, operation and colour is stored as given.
    const qint64 id = journal_rows::insert(module,
                                           {.worker = plant.petrova,
                                            .product = 7781,
                                            .operation = 7781,
                                            .price = 842.8,
                                            .date = QDate(2024, 6, 3),
                                            .shift = 4,
                                            .colour = 7781,
                                            .hours = 8});
    EXPECT_EQ(stored(id), QString("%1/7781/7781/842.8/1/0/2024-06-03/4/7781/8/no/0/0/0/0/0/0").arg(plant.petrova));
    // The one-hour window allows for the gap between insert and check, while still ruling out a
    // missing or future value.
    EXPECT_TRUE(db.scalar(QString("select vvod > now() - interval '1 hour' and vvod <= now() from "
                                  "accounts_dep.smena where id=%1")
                              .arg(id))
                    .toBool());
}

}   // namespace
