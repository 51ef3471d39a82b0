#pragma once

#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <optional>

// What the catalogue list windows share: a grid over one list, the bottom
// bar with the add, change and delete commands, a search box and "Выход",
// the opening contract of browse and pick use, and reload to a row.
class CatalogueList : public pf::Form {
    Q_OBJECT
public:
    // Designer names of the four buttons, given by each window.
    struct ButtonNames {
        const char* add;
        const char* change;
        const char* remove;
        const char* exit;
    };

    CatalogueList(const char* objectName, const QString& caption, const ButtonNames& names, QWidget* parent);

    pf::DbGrid* DBGrid1;
    pf::DataSource* DataSource1;
    QLineEdit* Edit1;   // search box

    QPushButton* addButton() const { return add_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return remove_; }
    QPushButton* exitButton() const { return exit_; }

    // Browse use: the change command reads "Изменить" and is not the default
    // button; the given commands are enabled.
    void prepareBrowse(std::initializer_list<QPushButton*> enabled);
    // Pick use: the change command reads "Выбрать" and is the enabled default
    // button; the given commands are disabled; the search box is enabled and cleared.
    void preparePick(std::initializer_list<QPushButton*> disabled);
    // After a pick: the default button is the window's own again.
    void finishPick() { restoreDefaultButton(); }

    // Search box: rows whose search field begins with (or contains) the text
    // as typed, taken literally.
    void Edit1Change();
    // Up and Down move the list's row; true when the key was consumed.
    bool Edit1KeyDown(int key);

protected:
    // The button Enter clicks in browse use, as the window is designed; none
    // unless given.
    void designDefaultButton(QPushButton* button);
    // A filter the search box never lifts (a picker's rows to offer); the
    // search narrows it. The empty text drops it and switches filtering off.
    void setFixedFilter(const QString& expression);

    // The list shown, its columns, and the field the search box filters.
    // With `swallowEditingKeys` the search box ignores Delete, Home, End,
    // Left and Right, as the workers and groups lists do.
    void setList(pf::DataSet* list, const QVector<pf::GridColumn>& columns, const QString& searchField,
                 bool swallowEditingKeys);
    // The search finds the text anywhere in the field, and blanks alone search nothing.
    void searchAnywhere() { searchAnywhere_ = true; }
    // The bottom bar, for a window's own controls.
    QHBoxLayout* bar() const { return bar_; }
    pf::DataSet* list() const { return list_; }

    // The id of the current row: none on an empty list, nor, with
    // `refuseReserved`, on a reserved entry (codes::isReserved).
    std::optional<qint64> currentId(bool refuseReserved = false) const;
    // Asks a delete question under "Удаление"; true on Yes.
    static bool askDelete(const QString& question);

    // What keeps a row from being deleted: an SQL condition that holds while
    // recorded work uses the row, and the sentence that says so.
    struct Use {
        QString condition;
        QString message;
    };
    // Shows the sentence of the first use that holds under "Удаление"; true
    // when the row is in use. For use outside a transaction.
    static bool refuseUsed(const QVector<Use>& uses);
    // Runs `remove` in a transaction that checks the uses again first, so work
    // recorded since the first check is not orphaned; when it is in use after
    // all, rolls back and then refuses as above. True when the row was deleted.
    static bool deleteUnlessUsed(const QVector<Use>& uses, const std::function<void()>& remove);

    // Returns the list to a remembered row number; past the end, to the last row.
    void returnToRow(int recNo);
    // Closes and reopens the list (the filter stays).
    void reopenList();
    void focusSearchBox();

    // Run by the bar's buttons and the grid's double click.
    virtual void addClicked() = 0;
    virtual void changeClicked() = 0;
    virtual void deleteClicked() = 0;
    virtual void doubleClicked() { changeClicked(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreDefaultButton();
    // The sentence of the first use that holds, empty when none.
    static QString firstUse(const QVector<Use>& uses);

    pf::DataSet* list_ = nullptr;
    QPushButton* designedDefault_ = nullptr;
    QString fixedFilter_;
    QString searchField_;
    bool swallowEditingKeys_ = false;
    bool searchAnywhere_ = false;
    QHBoxLayout* bar_;
    QPushButton* add_;
    QPushButton* change_;
    QPushButton* remove_;
    QPushButton* exit_;
};
