/*
 * Implements the norms window, an editable grid over the accounts_dep.norm table kept ordered by
 * norma, which openNorms filters to one operation. Each edited cell reaches storeCell, which
 * checks the text, positions or inserts the row through DBGrid1ColEnter, sets the field and posts
 * it through DBGrid1ColExit. Posting may then delete the operation's zero-price placeholder row.
 * NewNorm carries from ColEnter to ColExit whether the row is new, and a new row takes the id of
 * DataModule6's current Oper row. Saving reloads Oper and returns to its row.
 */
#include "norm_window.h"

#include "data/data_module.h"

#include "platform/db/connection.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm22* Form22 = nullptr;

TForm22::TForm22(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form22"));
    setCaption(QStringLiteral("Норматив"));
    resize(420, 360);

    norm = new pf::Table(this);
    norm->setObjectName(QStringLiteral("norm"));
    norm->setConnection(DataModule6->ADO_DB);
    norm->setTableName(QStringLiteral("accounts_dep.norm"));
    norm->setIndexFieldNames(QStringLiteral("norma"));

    auto* layout = new QVBoxLayout(this);
    DataSource1 = new pf::DataSource(norm, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Норматив"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Only price has a display format, #0.00#.
    DBGrid1->setColumns(
        {{QStringLiteral("norma"), QStringLiteral("Норматив"), 110, right},
         {QStringLiteral("price"), QStringLiteral("Цена"), 110, right, true, false, QColor(), QStringLiteral("#0.00#")},
         {QStringLiteral("prize"), QStringLiteral("Премия, %"), 110, right}});
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setEditable(true);
    layout->addWidget(DBGrid1, 1);

    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Сохранить"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Удалить"));
    auto* bar = new QHBoxLayout();
    bar->addWidget(Button2);
    bar->addStretch();
    bar->addWidget(Button1);
    layout->addLayout(bar);
    // Enter and Esc both save and close.
    setDefaultButton(Button1);
    setCancelButton(Button1);
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Every cell edit goes through storeCell under pf::guarded.
    connect(DBGrid1, &pf::DbGrid::cellEdited, this, [this](int row, const QString& field, const QString& text) {
        pf::guarded([&] { storeCell(row, field, text); });
    });

    if (DataModule6->ADO_DB->connected())
        pf::guarded([this] { norm->open(); });
}

void TForm22::openNorms(qint64 operationId)
{
    norm->close();
    // The filter is set before reopening, so the first read already holds only this operation's
    // norms.
    norm->setFilter(QStringLiteral("o_id=") + pf::sql::number(operationId));
    norm->setFiltered(true);
    norm->open();
    showModal();
}

void TForm22::DBGrid1ColEnter()
{
    // An empty table, or a row already being inserted, counts as new; otherwise the current row is
    // put into edit.
    if (norm->isEmpty() || norm->state() == pf::DataSet::State::Insert) {
        if (norm->state() != pf::DataSet::State::Insert)
            norm->insert();
        NewNorm = 1;
    } else {
        norm->edit();
        NewNorm = 0;
    }
}

void TForm22::DBGrid1ColExit()
{
    if (norm->state() == pf::DataSet::State::Browse)
        return;
    // Only a new row gets an o_id, taken from the current row of DataModule6->Oper rather than
    // from the id given to openNorms.
    if (NewNorm == 1)
        norm->fieldByName(QStringLiteral("o_id"))
            .setValue(DataModule6->Oper->fieldByName(QStringLiteral("id")).asLargeInt());
    norm->post();   // stores, reads the rows again by "Норматив" and stays on the norm stored
    dropPlaceholder();
}

// A new operation is listed through a norm at price 0 without norm or bonus;
// once the operation has a real norm that row goes, so that the lowest price
// listed and handed to the journal is a real one.
void TForm22::dropPlaceholder()
{
    const qint64 stored = norm->fieldByName(QStringLiteral("id")).asLargeInt();
    const QString operation = pf::sql::number(norm->fieldByName(QStringLiteral("o_id")).asLargeInt());
    // Example: for operation 5, a row at price 0 with no norm or bonus is deleted when another row
    // has price 12.5. If the placeholder is the only row, nothing is deleted.
    const int dropped = DataModule6->ADO_DB->execute(
        QStringLiteral("delete from accounts_dep.norm p where p.o_id=%1 and p.price=0 and p.norma is null and "
                       "p.prize is null and exists (select 1 from accounts_dep.norm r where r.o_id=p.o_id and "
                       "(coalesce(r.price, 0)<>0 or r.norma is not null or r.prize is not null))")
            .arg(operation));
    // The data set is refreshed only when a row went, and is then put back on the stored norm by
    // its id.
    if (dropped > 0) {
        norm->refresh();
        norm->locate(QStringLiteral("id"), stored);
    }
}

void TForm22::storeCell(int row, const QString& field, const QString& text)
{
    const QString typed = text.trimmed();
    QVariant value;
    // Blank text skips all checks and stores a null value into the field.
    if (!typed.isEmpty()) {
        bool ok = false;
        if (field.compare(QLatin1String("price"), Qt::CaseInsensitive) == 0) {
            // A comma or a point, whatever the workstation's separator.
            const double price = QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            value = price;
        } else {
            // Fields other than price take a whole number, so 12.5 there fails as not a number.
            value = typed.toInt(&ok);
        }
        if (!ok) {
            pf::showError(QStringLiteral("Введите число: \"%1\" не число.").arg(typed));
            return;
        }
        // Negative numbers are refused, with the column's caption in the message.
        if (value.toDouble() < 0) {
            const QString title =
                DBGrid1->gridModel()->headerData(DBGrid1->columnOf(field), Qt::Horizontal, Qt::DisplayRole).toString();
            pf::showError(pf::ui::decimalFault(title, typed));
            return;
        }
    }
    // row comes 0-based from the grid; a row at or past the count is the grid's new row, and a
    // record is inserted for it.
    if (row >= norm->recordCount()) {
        if (norm->state() != pf::DataSet::State::Insert)
            norm->insert();
        NewNorm = 1;
    } else {
        // Record numbers are 1-based, hence row + 1.
        norm->setRecNo(row + 1);
        DBGrid1ColEnter();
    }
    try {
        norm->fieldByName(field).setValue(value);
        DBGrid1ColExit();
    } catch (...) {
        norm->cancel();   // a refused row is not left half-edited
        throw;
    }
}

void TForm22::Button1Click()
{
    // An open cell edit is handed to the grid first, and the current row is then posted if it is
    // still being edited.
    DBGrid1->commitEditor();
    DBGrid1ColExit();
    pf::Query* oper = DataModule6->Oper;
    const int row = oper->recNo();
    oper->close();
    oper->open();
    // The remembered Oper row is restored only when it was positive and the reopened query has
    // rows.
    if (row > 0 && !oper->isEmpty())
        oper->setRecNo(row);
    setModalResult(pf::ModalResult::Ok);
}

void TForm22::Button2Click()
{
    // The last remaining row of the filtered set is never deleted; refresh runs either way.
    if (norm->recordCount() > 1)
        norm->remove();
    norm->refresh();
}
