#include "kit/journal_fixture.h"
#include "kit/kit.h"

#include "catalogues/product_list.h"
#include "data/data_module.h"
#include "domain/journal_rows.h"
#include "platform/sql/sql_text.h"

#include <QMutex>
#include <atomic>
#include <barrier>
#include <thread>

// Two clients saving crossing edits at the same moment, through the writes
// the windows run, each on a connection of its own in a thread of its own.
// Each round starts both at once; no save of either may fail.
namespace {

const QDate kDay(2024, 6, 3);
constexpr int kRounds = 60;

class CrossingSavesTest : public ::testing::Test {
protected:
    using Round = std::function<void(TDataModule6& data, int round)>;

    // Runs both clients' rounds side by side, the saves of a round started
    // together; the first client runs `prepare` before each of its saves.
    void race(const Round& first, const Round& second, const Round& prepare = {})
    {
        std::barrier start(2);
        auto client = [&](const Round& save, const Round& before) {
            TDataModule6 data;
            data.ADO_DB->setConnectionString(db.connectionString());
            data.ADO_DB->open();
            const auto attempt = [&](const Round& step, int round) {
                try {
                    if (step)
                        step(data, round);
                } catch (const std::exception& e) {
                    QMutexLocker lock(&mutex);
                    failures.push_back(e.what());
                }
            };
            for (int round = 0; round < kRounds; ++round) {
                attempt(before, round);
                start.arrive_and_wait();
                attempt(save, round);
            }
        };
        std::thread a(client, std::cref(first), std::cref(prepare));
        std::thread b(client, std::cref(second), Round());
        a.join();
        b.join();
    }
    // A one-row query on the client's own connection.
    static QVariant read(TDataModule6& data, const QString& sql)
    {
        pf::Query q;
        q.setConnection(data.ADO_DB);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0, 0);
    }
    // Every shift cell of the day holds the hours of its journal rows.
    void expectCellsMatchTheJournal()
    {
        EXPECT_EQ(db.count("accounts_dep.h_tabel h where h.month=6 and h.year=2024 and h.d3 is distinct from "
                           "(select coalesce(sum(time), 0) from accounts_dep.smena s where s.w_id=h.w_id and "
                           "s.smena=h.smena and s.data='2024-06-03')"),
                  0);
    }

    kit::TestDatabase db;
    JournalFixture plant{db};
    QMutex mutex;
    std::vector<std::string> failures;
};

// One foreman moves his position from Иванов to Петрова while the other
// moves his from Петрова to Иванов, same date and shift, and back again.
TEST_F(CrossingSavesTest, PositionsMovedBetweenTwoWorkersInOppositeDirections)
{
    const int rows[2] = {plant.addPosition(plant.ivanov, kDay, 1, 4),
                         plant.addPosition(plant.petrova, kDay, 1, 3, 10, 0, "no", plant.bareOperation)};
    const int operations[2] = {plant.operation, plant.bareOperation};
    const qint64 hours[2] = {4, 3};
    const int workers[2] = {plant.ivanov, plant.petrova};

    const auto move = [&](int client) {
        return [&, client](TDataModule6& data, int) {
            const qint64 id = rows[client];
            const qint64 worker =
                read(data, QString("select w_id from accounts_dep.smena where id=%1").arg(id)).toLongLong();
            const position::Opened opened{
                id, read(data, QString("select xmin::text from accounts_dep.smena where id=%1").arg(id)).toString(),
                upkeep::ShiftCell{worker, 1, kDay}};
            position::Values v;
            v.worker = worker == workers[0] ? workers[1] : workers[0];
            v.product = plant.product;
            v.operation = operations[client];
            v.quantity = "10";
            v.hours = hours[client];
            v.price = 12.5;
            v.date = kDay;
            v.shift = 1;
            v.entered = kDay;
            const position::Outcome outcome = position::update(data, opened, v);
            if (outcome != position::Outcome::Saved)
                throw std::runtime_error("refused: " + std::to_string(int(outcome)));
        };
    };
    race(move(0), move(1));

    EXPECT_EQ(failures.size(), 0u) << "first: " << failures.front();
    expectCellsMatchTheJournal();
    // An even number of moves brings each position home.
    EXPECT_EQ(db.scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1").arg(plant.ivanov)).toInt(), 4);
    EXPECT_EQ(db.scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1").arg(plant.petrova)).toInt(), 3);
}

// Two foremen pay the same two helpers of one date and shift, listed in
// opposite orders.
TEST_F(CrossingSavesTest, HelpersPaidInOppositeOrders)
{
    const auto pay = [&](qint64 firstHelper, qint64 secondHelper) {
        return [&, firstHelper, secondHelper](TDataModule6& data, int) {
            position::payHelpers(data, plant.product, 0, kDay, 1,
                                 {position::HelperPay{0, firstHelper, 8.75, 1}, {0, secondHelper, 8.75, 2}});
        };
    };
    race(pay(plant.ivanov, plant.petrova), pay(plant.petrova, plant.ivanov));

    EXPECT_EQ(failures.size(), 0u) << "first: " << failures.front();
    EXPECT_EQ(db.count("accounts_dep.smena where o_id=7779"), 4 * kRounds);
    expectCellsMatchTheJournal();
    EXPECT_EQ(db.scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1").arg(plant.ivanov)).toInt(),
              3 * kRounds);
}

// One foreman deletes a product whose positions feed both workers' cells
// while the other pays both workers as helpers, in either order.
TEST_F(CrossingSavesTest, ProductDeletedWhileAnotherPaysItsWorkers)
{
    qint64 product = 0;
    const auto prepare = [&](TDataModule6& data, int) {
        product = read(data, "insert into cmn_gds_and_srv.gds_and_srv(s_caption, id_class_item) values ('Под снос', "
                             "1) returning id")
                      .toLongLong();
        for (int worker : {plant.ivanov, plant.petrova})
            data.ADO_DB->execute(QString("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, data, smena, "
                                         "time) values (%1, %2, %3, 1, 1, '2024-06-03', 1, 5)")
                                     .arg(worker)
                                     .arg(product)
                                     .arg(plant.operation));
    };
    const auto remove = [&](TDataModule6& data, int) { deleteProductWithPositions(data, product); };
    const auto pay = [&](TDataModule6& data, int round) {
        const qint64 a = round % 2 ? plant.ivanov : plant.petrova, b = round % 2 ? plant.petrova : plant.ivanov;
        position::payHelpers(data, plant.product, 0, kDay, 1,
                             {position::HelperPay{0, a, 8.75, 1}, {0, b, 8.75, 1}});
    };
    race(remove, pay, prepare);

    EXPECT_EQ(failures.size(), 0u) << "first: " << failures.front();
    EXPECT_EQ(db.count("cmn_gds_and_srv.gds_and_srv where s_caption='Под снос'"), 0);
    EXPECT_EQ(db.count("accounts_dep.smena where o_id<>7779"), 0);
    expectCellsMatchTheJournal();
    EXPECT_EQ(db.scalar(QString("select d3 from accounts_dep.h_tabel where w_id=%1").arg(plant.petrova)).toInt(),
              kRounds);
}

}   // namespace
