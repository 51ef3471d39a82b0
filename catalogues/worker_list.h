#pragma once

#include "catalogue_list.h"

#include <optional>

// A worker chosen in one of the pick modes; hours only in mode 11.
struct WorkerPick {
    qint64 id = 0;
    QString fio;   // trimmed
    double hours = 0;
};

// "Список рабочих": the workers catalogue, and the worker picker of the
// position dialog (mode 1), its auxiliary workers (11), the utility-work
// entry dialog (24) and the painting distribution window (33).
class TForm5 : public CatalogueList {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    QPushButton* Button1;   // "Добавить"
    QPushButton* Button2;   // "Изменить" / "Выбрать"
    QPushButton* Button3;   // "Удалить"
    QPushButton* Button4;   // "Выход"

    int CloseFlag = 0;   // 1 after a pick; reset whenever the window becomes active

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormActivate();

    // Opens the list as a picker in the caller's mode (1, 11, 24 or 33) with
    // the commands that do not apply disabled; the worker chosen, if any.
    std::optional<WorkerPick> pick(int mode);
    const std::optional<WorkerPick>& picked() const { return picked_; }

protected:
    void formActivate() override { FormActivate(); }
    void addClicked() override { Button1Click(); }
    void changeClicked() override { Button2Click(); }
    void deleteClicked() override { Button3Click(); }

private:
    static QVector<Use> workerUses(qint64 id);
    std::optional<WorkerPick> picked_;
};

extern TForm5* Form5;
