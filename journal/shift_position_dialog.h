#pragma once

#include "domain/journal_rows.h"

#include "platform/db/query.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

// "Заведение новой позиции (11)" / "Изменение данных о позиции (11)": one
// position of the shift journal, new (mode 1), changed (2) or copied (3), in
// the shift the journal window hands over; after a save, the auxiliary
// workers who helped.
class TForm11 : public pf::Form {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;   // "Закрыто мастером"
    QLineEdit* Edit1;       // "ФИО", filled by the worker picker
    QPushButton* Button3;   // "..." worker picker
    QLineEdit* Edit2;       // "Операция": mark; kind; product kind
    QPushButton* Button4;   // "..." operation picker
    QLineEdit* Edit3;       // "Кол-во"
    QLineEdit* Edit6;       // "Время"
    QLabel* Label6;         // "Цвет"
    QLineEdit* Edit5;       // colour, painting operations only
    QDateEdit* DTimeP;      // "Дата"
    QLineEdit* Edit4;       // "Брак"
    QLineEdit* Edit8;       // "Цена база"
    QLineEdit* Edit7;       // "Цена итог"
    QLineEdit* Edit9;       // "Сумма"
    QPushButton* Button1;   // "Запись"
    QPushButton* Button8;   // "Новый"
    QPushButton* Button2;   // "Выход"

    // Auxiliary workers of the saved position.
    QCheckBox* CheckBox1;   // "Подсобные рабочие"
    pf::DbGrid* DBGrid1;
    pf::DataSource* DataSource1;
    QPushButton* Button5;   // "Добавить"
    QPushButton* Button7;   // "Удалить"
    QPushButton* Button6;   // "Сохранить"
    int Button6Tag = 0;     // 1: the save was asked for by "Новый", the dialog stays

    pf::Command* SmenaIU;   // scratch rows of the auxiliary workers
    pf::Query* person;      // scratch rows of the saved position's auxiliary workers
    pf::Command* ins_person;

    qint64 WorkerId = 0;
    qint64 OperationId = 0;
    qint64 ProductId = 0;
    double UnitPrice = 0;
    double BasePrice = 0;   // the picked operation's lowest norm price
    int Colour = 0;
    qint64 SavedId = 0;   // the position saved last; 0 before

    // The journal window's commands, each shown modally; the journal window
    // hands over its shift and whether its date is a day off (both price the
    // picked operation), and re-reads its shifts itself afterwards.
    // "Добавить": a new position of `date` (mode 1).
    void openNew(const QDate& date, int shift, bool dayOff);
    // "Изменить": the current row of the shift's journal (mode 2).
    void openChange(pf::Query& row, int shift, bool dayOff);
    // "Копия": that row saved as a new position (mode 3).
    void openCopy(pf::Query& row, int shift, bool dayOff);

    void FormActivate();
    void FormClose();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button8Click();
    void Edit6Exit();
    bool CheckBox1MouseDown();   // false when the box may not be checked
    void CheckBox1Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    // An operation text naming a painting operation.
    static bool isPainting(const QString& operationText);

protected:
    void formActivate() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Изменить" (tag 2) and "Копия" (tag 3): the row shown, then the dialog.
    void openRow(pf::Query& row, int shift, bool dayOff, int tag);
    // Shows a journal row's position in the boxes.
    void prepareFromRow(pf::Query& row);
    // "Кол-во" as a number: digits, or a stored quantity with a fraction; none when malformed.
    std::optional<double> quantity() const;
    QString quantityLiteral() const;
    void clearEntry();
    void setEntryEnabled(bool enabled);
    void setPanelEnabled(bool enabled);
    void showColour(bool painting, const QString& colour = {});
    void reopenPerson();
    // Shows the opened position as it is now; false when it is gone.
    bool showCurrent();
    bool freshlyShown_ = false;
    position::Opened opened_;   // the row "Изменить" opened, as it was read
    int shift_ = 1;             // the journal window's shift, 4 = overtime
    bool dayOff_ = false;       // the journal window's date is a day off
    qint64 rowOperation_ = 0;   // the opened row's operation, where the operation picker starts
};

extern TForm11* Form11;
