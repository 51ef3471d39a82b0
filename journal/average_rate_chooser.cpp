#include "average_rate_chooser.h"

#include "data/data_module.h"
#include "journal/distribution_window.h"
#include "journal/shift_position_dialog.h"
#include "utility/utility_journal_window.h"

#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TForm135* Form135 = nullptr;

TForm135::TForm135(QWidget* parent) : pf::Form(parent)
{
    setObjectName(QStringLiteral("Form135"));
    setCaption(QStringLiteral("Среднесдельная (135)"));
    resize(1000, 440);

    fatigue = new pf::Query(this);
    fatigue->setObjectName(QStringLiteral("fatigue"));
    fatigue->setConnection(DataModule6->ADO_DB);
    fatigue->setSql(TForm25::journalSql());
    fatigue->paramByName(QStringLiteral("d_date")).setDate(QDate(2000, 1, 1));

    auto* layout = new QVBoxLayout(this);
    DataSource1 = new pf::DataSource(fatigue, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Среднесдельная"));
    DBGrid1->setColumns(TForm25::journalColumns());
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1, 1);
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Выбрать"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Выход"));
    addDialogButtons(layout, Button1, Button2);
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(DBGrid1, &pf::DbGrid::rowDoubleClicked, this, [this] { Button1Click(); });
}

void TForm135::Button1Click()
{
    if (!fatigue->active() || fatigue->isEmpty())
        return;
    Form33->addBasis(fatigue->fieldByName(QStringLiteral("id_p")).asLargeInt(),
                     fatigue->fieldByName(QStringLiteral("id_o")).asLargeInt(),
                     TForm11::roundHalfEven(fatigue->fieldByName(QStringLiteral("price")).asFloat(), 2),
                     fatigue->fieldByName(QStringLiteral("cnt")).asFloat(), 0);
    setModalResult(pf::ModalResult::Ok);
}
