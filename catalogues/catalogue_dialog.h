#pragma once

#include "platform/ui/form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

// What the catalogue edit dialogs share: a framed group of fields, the
// default save button and the cancel button, mode 1 (add) or 2 (change) in
// Tag. A save that succeeds closes the dialog; a refused one leaves it open.
class CatalogueDialog : public pf::Form {
    Q_OBJECT
public:
    struct ButtonNames {
        const char* save;
        const char* cancel;
        const char* cancelCaption;
    };

    CatalogueDialog(const char* objectName, const QString& caption, const QString& groupTitle, const ButtonNames& names,
                    QWidget* parent);

    QGroupBox* GroupBox1;
    QPushButton* saveButton() const { return save_; }

protected:
    QFormLayout* fields() const { return fields_; }
    // Adds a labelled field to the group.
    void addField(const QString& label, QWidget* field);
    // Finishes the layout once the fields are in: fixed frame, centred.
    void finishLayout();

    virtual void saveClicked() = 0;
    void closeSaved() { setModalResult(pf::ModalResult::Ok); }

private:
    QFormLayout* fields_;
    QPushButton* save_;
    QPushButton* cancel_;
};
