/*
 * Lists the products of DataModule6->Izdel, either as the products catalogue (Tag 0) or as the
 * operation dialog's product picker (Tag 1). The Tag set by openBrowse or pick decides what
 * Button2Click does. Adding and changing go through Form7, after which the list returns to the row
 * it was on. Deleting first counts the product's operations and journal positions and asks about
 * each. It then runs the chosen deletes in one transaction on ADO_DB, and
 * deleteProductWithPositions locks the affected timesheet day cells before any position is
 * removed.
 */
#include "product_list.h"

#include "catalogues/product_dialog.h"
#include "data/data_module.h"
#include "domain/day_cell_upkeep.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <set>
#include <tuple>

TForm3* Form3 = nullptr;

namespace {

// Every plain delete in this file goes through the data module's shared DelSmena command, whose
// text is replaced on each call.
void runDelete(const QString& sql)
{
    DataModule6->DelSmena->setCommandText(sql);
    DataModule6->DelSmena->execute();
}

}   // namespace

TForm3::TForm3(QWidget* parent)
    : CatalogueList("Form3", QStringLiteral("Изделия (3)"), {"Button1", "Button2", "Button3", "Button4"}, parent)
{
    Button1 = addButton();
    Button2 = changeButton();
    Button3 = deleteButton();
    Button4 = exitButton();
    designDefaultButton(Button1);
    setList(DataModule6->Izdel,
            {{QStringLiteral("marka"), QStringLiteral("Марка изделия"), 200},
             {QStringLiteral("nom"), QStringLiteral("Номенклатурная группа"), 220},
             {QStringLiteral("massa"), QStringLiteral("Коробки"), 90, Qt::AlignLeft | Qt::AlignVCenter}},
            QStringLiteral("marka"), false);

    // Both counting queries take the product id as :id_ii. Izdel_Smena also takes the lower date
    // bound :dt, which Button3Click fills from positionCountFrom.
    Izdel_Smena = DataModule6->newQuery(this, "Izdel_Smena");
    Izdel_Smena->setSql(
        QStringLiteral("select count(*) as cnt from accounts_dep.smena s where s.i_id =:id_ii and s.\"data\">=:dt"));
    ii_oper = DataModule6->newQuery(this, "ii_oper");
    ii_oper->setSql(QStringLiteral("select count(*) as cnt from accounts_dep.oper o where o.i_id =:id_ii"));
}

QDate TForm3::positionCountFrom(const QDate& today)
{
    // January gives month 12 and any other month gives the one before it. The year is always 2000,
    // so a March today yields day 1 of February in year 2000.
    const int month = today.month() == 1 ? 12 : today.month() - 1;
    return QDate(2000, month, 1);
}

void TForm3::FormActivate()
{
    focusSearchBox();
}

void TForm3::openBrowse()
{
    // Tag 0 makes Button2Click open the change dialog instead of returning a pick.
    Tag = 0;
    DataModule6->Izdel->open();
    prepareBrowse({Button1, Button3});
    showModal();
    DataModule6->Izdel->close();
}

std::optional<ProductPick> TForm3::pick()
{
    Tag = 1;
    // Cleared so that a list closed without a choice returns an empty optional.
    picked_.reset();
    DataModule6->Izdel->open();
    preparePick({Button1, Button3});
    showModal();
    finishPick();
    DataModule6->Izdel->close();
    return picked_;
}

void TForm3::Button1Click()
{
    // The row number is kept so the list comes back to it after the dialog has written to the
    // register.
    const int row = DataModule6->Izdel->recNo();
    Form7->openNew();
    returnToRow(row);
}

void TForm3::Button2Click()
{
    // The click is ignored when currentId yields no product.
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    pf::Query* izdel = DataModule6->Izdel;
    const int row = izdel->recNo();
    if (Tag == 0) {
        Form7->openChange(izdel->fieldByName(QStringLiteral("marka")).asString().trimmed(),
                          izdel->fieldByName(QStringLiteral("massa")).asString().trimmed(),
                          izdel->fieldByName(QStringLiteral("id_class_item")).value());
    } else if (Tag == 1) {
        // Only a pick closes the list, with Ok; in Tag 0 the list stays open after the change
        // dialog.
        picked_ = ProductPick{id, izdel->fieldByName(QStringLiteral("marka")).asString().trimmed()};
        setModalResult(pf::ModalResult::Ok);
    }
    returnToRow(row);
}

void TForm3::Button3Click()
{
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    pf::Query* izdel = DataModule6->Izdel;

    // The two counts decide the questions below. Each query is closed right after its single value
    // is read, so it can be reused with new parameters.
    Izdel_Smena->close();
    Izdel_Smena->paramByName(QStringLiteral("id_ii")).setInteger(id);
    Izdel_Smena->paramByName(QStringLiteral("dt")).setDate(positionCountFrom(pf::Application::today()));
    Izdel_Smena->open();
    const int positions = Izdel_Smena->fieldByName(QStringLiteral("cnt")).asInteger();
    Izdel_Smena->close();
    ii_oper->close();
    ii_oper->paramByName(QStringLiteral("id_ii")).setInteger(id);
    ii_oper->open();
    const int operations = ii_oper->fieldByName(QStringLiteral("cnt")).asInteger();
    ii_oper->close();

    // The prices question is asked only when operations exist, while the product question is
    // always asked and its text warns when positions exist. Accepting the prices but declining the
    // product still deletes the prices.
    const bool prices = operations > 0 && askDelete(QStringLiteral("По изделию есть расценки они будут удалены!!!"));
    const bool product = askDelete(
        positions > 0
            ? QStringLiteral(
                  "По изделию есть операции в текущем, предыдущем месяцах и ранее, они будут удалены. Удалить изделие? ")
            : QStringLiteral("Удалить изделие? "));
    if (prices || product) {
        // Asked first, then deleted at once: a delete the server refuses leaves
        // the prices, the positions and the product as they were; a conflict
        // with another client runs it all again.
        DataModule6->ADO_DB->transact([&] {
            if (prices)
                runDelete(QStringLiteral("delete from accounts_dep.oper o where o.i_id =") + pf::sql::number(id));
            // With positions, the timesheet cells they fed must be corrected, so the locked path
            // of deleteProductWithPositions is taken. Without positions only the product row is
            // deleted.
            if (product && positions > 0)
                deleteProductWithPositions(*DataModule6, id);
            else if (product)
                runDelete(QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=") + pf::sql::number(id));
        });
    }
    // The list is reopened in every case, including when nothing was deleted.
    reopenList();
}

void deleteProductWithPositions(TDataModule6& data, qint64 id)
{
    const QString product = pf::sql::number(id);
    std::set<std::tuple<qint64, int, QDate>> planned;
    data.ADO_DB->transact([&] {
        // The lambda can run again after a conflict, so the set from a previous run is emptied
        // first.
        planned.clear();
        pf::Query cells;
        cells.setConnection(data.ADO_DB);
        cells.setSql(QStringLiteral("select distinct w_id, smena, data from accounts_dep.smena where i_id=") + product);
        cells.open();
        upkeep::Locks locks;
        // Each distinct cell (worker, shift, date) of the product's positions is remembered and
        // queued for locking. All locks are taken together before anything is deleted.
        for (cells.first(); !cells.eof(); cells.next()) {
            const upkeep::ShiftCell cell{cells.fieldByName(QStringLiteral("w_id")).asLargeInt(),
                                         cells.fieldByName(QStringLiteral("smena")).asInteger(),
                                         cells.fieldByName(QStringLiteral("data")).asDate()};
            planned.insert({cell.worker, cell.shift, cell.date});
            locks.cell(cell);
        }
        cells.close();
        locks.take(data);

        // The rows the delete met: a position saved since the cells were read
        // feeds a cell not locked yet, and the whole delete runs again.
        cells.setSql(QStringLiteral("delete from accounts_dep.smena s where s.i_id =") + product +
                     QStringLiteral(" returning w_id, smena, data"));
        cells.open();
        // A returned row that is not in the set means another client added a position after the
        // cells were read. The error carries SQLSTATE 40001, the serialization-failure code, so
        // the transaction runs again with a fresh read.
        for (cells.first(); !cells.eof(); cells.next()) {
            if (!planned.contains({cells.fieldByName(QStringLiteral("w_id")).asLargeInt(),
                                   cells.fieldByName(QStringLiteral("smena")).asInteger(),
                                   cells.fieldByName(QStringLiteral("data")).asDate()}))
                throw pf::DbError(QStringLiteral("Позиции изделия изменились во время удаления."),
                                  QStringLiteral("40001"));
        }
        cells.close();
        // The product row is deleted only after its positions. Then each planned cell has its
        // deleted hours taken out through upkeep::afterDelete.
        data.DelSmena->setCommandText(QStringLiteral("delete from cmn_gds_and_srv.gds_and_srv  where id=") + product);
        data.DelSmena->execute();
        for (const auto& [worker, shift, date] : planned)
            upkeep::afterDelete(data, upkeep::ShiftCell{worker, shift, date});
    });
}
