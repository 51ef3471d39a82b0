/*
 * Builds the shared frame of the catalogue edit dialogs. A vertical layout holds a group box, and
 * the group box's form layout takes the fields, followed by the save and cancel buttons.
 * Subclasses add rows through addField and call finishLayout once the fields are in. A click on
 * save reaches the subclass only through the virtual saveClicked.
 */
#include "catalogue_dialog.h"

#include "platform/ui/handler.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CatalogueDialog::CatalogueDialog(const char* objectName, const QString& caption, const QString& groupTitle,
                                 const ButtonNames& names, QWidget* parent)
    : pf::Form(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setCaption(caption);
    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(groupTitle, this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    fields_ = new QFormLayout(GroupBox1);
    layout->addWidget(GroupBox1);

    save_ = pf::ui::button(this, names.save, QStringLiteral("Записать"));
    // The cancel caption comes from the names as UTF-8, while the save caption is fixed here.
    cancel_ = pf::ui::button(this, names.cancel, QString::fromUtf8(names.cancelCaption));
    addDialogButtons(layout, save_, cancel_);
    pf::on(save_, &QPushButton::clicked, this, [this] { saveClicked(); });
}

void CatalogueDialog::addField(const QString& label, QWidget* field)
{
    auto* caption = new QLabel(label, GroupBox1);
    caption->setBuddy(field);
    // An accessible name already set on the field is kept; otherwise the visible label serves as
    // it.
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(label);
    fields_->addRow(caption, field);
}

void CatalogueDialog::finishLayout()
{
    makeDialogFrame();
}
