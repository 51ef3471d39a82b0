/*
 * Shows the operations from the shared Oper query in two modes set by Tag: browsing with editing
 * (0), and picking an operation for a shift position (1). In browse mode, add and change open the
 * price dialog Form10. A double click with "Цены" checked opens the operation's norms in Form22.
 * In pick mode the change button builds an OperationPick, priced with the day-off mark and the
 * shift passed to pick. Deleting is refused while the shift journal refers to the operation. The
 * Excel button exports every operation through a separate query, XLS_Rep.
 */
#include "price_list.h"

#include "catalogues/norm_window.h"
#include "catalogues/price_dialog.h"
#include "data/data_module.h"
#include "domain/prices.h"
#include "domain/product_kinds.h"
#include "domain/spreadsheet_export.h"

#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent)
    : CatalogueList("Form4", QStringLiteral("Цены (4)"), {"Button1", "Button2", "Button3", "Button4"}, parent)
{
    Button1 = addButton();
    Button2 = changeButton();
    Button3 = deleteButton();
    Button4 = exitButton();
    designDefaultButton(Button1);
    resize(900, 560);
    // Right alignment for the numeric columns and the id columns.
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The last three columns have width 0. They carry id, i_id and oper_vid, which Button2Click
    // reads for the price dialog and for the pick.
    setList(DataModule6->Oper,
            {{QStringLiteral("MARKA"), QStringLiteral("Марка"), 150},
             {QStringLiteral("s_caption"), QStringLiteral("Ном. гр. "), 180},
             {QStringLiteral("VID"), QStringLiteral("Опреция"), 170},
             {QStringLiteral("cena"), QStringLiteral("Цена (min)"), 90, right},
             {QStringLiteral("nmn"), QStringLiteral("Вид"), 140},
             {QStringLiteral("norma"), QStringLiteral("Нормы (шт.)"), 90, right},
             {QStringLiteral("id"), QStringLiteral("id"), 0, right, false},
             {QStringLiteral("i_id"), QStringLiteral("i_id"), 0, right, false},
             {QStringLiteral("oper_vid"), QStringLiteral("oper_vid"), 0, right, false}},
            QStringLiteral("marka"), true);
    searchAnywhere();

    Button5 = pf::ui::button(this, "Button5", QStringLiteral("Excel"));
    CheckBox1 = new QCheckBox(QStringLiteral("Цены"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The check box goes right after the search box, and the Excel button right before the exit
    // button.
    bar()->insertWidget(bar()->indexOf(Edit1) + 1, CheckBox1);
    bar()->insertWidget(bar()->indexOf(Button4), Button5);
    pf::on(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });

    XLS_Rep = DataModule6->newQuery(this, "XLS_Rep");
    // Joins only oper, izdel and vid_oper, so the export lists every operation whether or not it
    // has norms. Rows are ordered by mark, kind name and naimen.
    XLS_Rep->setSql(
        QStringLiteral("select izdel.MARKA, vid_oper.VID, oper.NAIMEN,") + product_kind::sqlCase() +
        QStringLiteral(" as nmn, oper.CENA_new as cena, oper.id, oper.i_id,\n oper.VID as oper_vid from "
                       "accounts_dep.OPER,accounts_dep.IZDEL,accounts_dep.VID_OPER where OPER.i_id=IZDEL.id "
                       "\nand oper.vid=vid_oper.id order by izdel.marka, vid_oper.vid, oper.naimen"));
}

void TForm4::FormActivate()
{
    focusSearchBox();
}

void TForm4::openBrowse()
{
    Tag = 0;
    DataModule6->Oper->open();
    prepareBrowse({Button1, Button3});
    showModal();
    DataModule6->Oper->close();
}

std::optional<OperationPick> TForm4::pick(bool dayOff, int shift, qint64 at)
{
    Tag = 1;
    // Kept for Button2Click, which prices the operation at the moment it is chosen.
    dayOff_ = dayOff;
    shift_ = shift;
    picked_.reset();
    DataModule6->Oper->open();
    // An `at` of 0 means no start row; otherwise the list moves to that operation when it is
    // listed.
    if (at != 0)
        DataModule6->Oper->locate(QStringLiteral("id"), at);
    preparePick({Button1, Button3});
    showModal();
    finishPick();
    DataModule6->Oper->close();
    return picked_;
}

void TForm4::Button1Click()
{
    Form10->openNew();
}

void TForm4::Button2Click()
{
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    pf::Query* oper = DataModule6->Oper;
    const int naimen = oper->fieldByName(QStringLiteral("NAIMEN")).asInteger();
    // Browse mode passes the current row's texts and ids to the price dialog. The pick path below
    // runs for any other Tag.
    if (Tag == 0) {
        Form10->openChange(oper->fieldByName(QStringLiteral("MARKA")).asString().trimmed(),
                           oper->fieldByName(QStringLiteral("VID")).asString().trimmed(), naimen,
                           oper->fieldByName(QStringLiteral("i_id")).asLargeInt(),
                           oper->fieldByName(QStringLiteral("oper_vid")).asLargeInt());
        return;
    }
    OperationPick pick;
    pick.productId = oper->fieldByName(QStringLiteral("i_id")).asLargeInt();
    pick.operationId = id;
    pick.naimen = naimen;
    pick.basePrice = oper->fieldByName(QStringLiteral("cena")).asFloat();
    // The unit price comes from the listed price through prices::unitPrice, with the day-off mark
    // and shift saved by pick.
    pick.price = prices::unitPrice(pick.basePrice, dayOff_, shift_);
    pf::Query* control = DataModule6->Control;
    control->close();
    // The mark is read from izdel by product id, not taken from the grid's MARKA column.
    control->setSql(QStringLiteral("select marka from accounts_dep.izdel where id=") + pf::sql::number(pick.productId));
    control->open();
    // For mark "А-1", kind "Резка" and naimen 1, the text becomes "А-1; Резка; " followed by
    // product_kind::text(1).
    pick.text = control->fieldByName(QStringLiteral("marka")).asString().trimmed() + QStringLiteral("; ");
    control->close();
    pick.text += oper->fieldByName(QStringLiteral("VID")).asString().trimmed() + QStringLiteral("; ") +
        product_kind::text(naimen);
    picked_ = pick;
    setModalResult(pf::ModalResult::Ok);
}

void TForm4::DBGrid1DblClick()
{
    // Without the check box, or in pick mode, a double click acts as change or choose.
    if (!CheckBox1->isChecked() || Tag != 0) {
        Button2Click();
        return;
    }
    pf::Query* oper = DataModule6->Oper;
    // An empty list has no current operation whose norms could be opened.
    if (oper->isEmpty())
        return;
    Form22->openNorms(oper->fieldByName(QStringLiteral("id")).asLargeInt());
}

void TForm4::Button3Click()
{
    const std::optional<qint64> current = currentId(true);
    if (!current)
        return;
    const qint64 id = *current;
    // The journal finds a position's operation and kind through this row.
    const QVector<Use> uses = {
        {QStringLiteral("exists (select 1 from accounts_dep.smena where o_id=%1)").arg(pf::sql::number(id)),
         QStringLiteral("По операции есть записи в журнале смен.")},
    };
    // Refused before the question is asked. The same uses go to deleteUnlessUsed again together
    // with the delete.
    if (refuseUsed(uses))
        return;
    if (!askDelete(QStringLiteral("Удалить операцию?")))
        return;
    const bool deleted = deleteUnlessUsed(uses, [id] {
        // Oper_del takes the id as a bound parameter, not as text spliced into the SQL.
        DataModule6->Oper_del->paramByName(QStringLiteral("id")).setInteger(id);
        DataModule6->Oper_del->execute();
    });
    if (deleted)
        reopenList();
}

void TForm4::Button5Click()
{
    // Closing before opening runs the query again, so the export reflects the current data.
    XLS_Rep->close();
    XLS_Rep->open();
    spreadsheet::TableExport table;
    table.records = XLS_Rep->recordCount();
    table.head = [] {
        const QString header[] = {QStringLiteral("Марка"), QStringLiteral("Операция"), QStringLiteral("Цена"),
                                  QStringLiteral("Вид")};
        // Row 1 holds the four headers. In every WriteCellValue call the second argument is the
        // column and the third is the row.
        for (int column = 1; column <= 4; ++column)
            WriteCellValue(1, column, 1, header[column - 1]);
    };
    // The export calls this once per record with that record's sheet row, and the fields are read
    // from XLS_Rep by record index.
    table.line = [this](int record, int row) {
        const auto field = [&](const QString& name) { return XLS_Rep->fieldAt(record, name); };
        WriteCellValue(1, 1, row, field(QStringLiteral("MARKA")).asString());
        WriteCellValue(1, 2, row, field(QStringLiteral("VID")).asString());
        WriteCellValue(1, 3, row, pf::sql::number(field(QStringLiteral("cena")).asFloat()));
        // naimen is written as its product-kind text, not as a number.
        WriteCellValue(1, 4, row, product_kind::text(field(QStringLiteral("NAIMEN")).asInteger()));
    };
    spreadsheet::exportTable(table);
    XLS_Rep->close();
}
