/*
 * Base of the two basis choosers. Builds a grid over a query that DataModule6 creates for this
 * form, and routes "Выбрать" and a double click to the subclass's Button1Click. openWith keeps the
 * opener's add step only while the modal chooser is shown.
 */
#include "basis_chooser.h"

#include "data/data_module.h"

#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QVBoxLayout>

BasisChooser::BasisChooser(const char* objectName, const QString& caption, const char* queryName,
                           const QVector<pf::GridColumn>& columns, QWidget* parent)
    : pf::Form(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setCaption(caption);
    list_ = DataModule6->newQuery(this, queryName);

    auto* layout = new QVBoxLayout(this);
    DataSource1 = new pf::DataSource(list_, this);
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(caption);
    DBGrid1->setColumns(columns);
    DBGrid1->setDataSource(DataSource1);
    layout->addWidget(DBGrid1, 1);
    Button1 = pf::ui::button(this, "Button1", QStringLiteral("Выбрать"));
    Button2 = pf::ui::button(this, "Button2", QStringLiteral("Выход"));
    addDialogButtons(layout, Button1, Button2);
    // A click and a double click both end in the same choice handler.
    pf::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    pf::on(DBGrid1, &pf::DbGrid::rowDoubleClicked, this, [this] { Button1Click(); });
}

void BasisChooser::openWith(const AddBasis& add)
{
    add_ = add;
    // The list opens with whatever statement and parameters the subclass set beforehand.
    list_->open();
    showModal();
    // The step is cleared once the modal ends, so a later stray choice adds nothing.
    add_ = {};
}

void BasisChooser::addBasisToHelper(qint64 worker, qint64 kind, double rate, double hours, int colour) const
{
    // With no add step, a choice is dropped without a message.
    if (add_)
        add_(worker, kind, rate, hours, colour);
}
