#pragma once

#include "catalogue_list.h"

#include <functional>
#include <optional>

// A worker chosen in one of the pick modes.
struct WorkerPick {
    qint64 id = 0;
    QString fio;         // trimmed
    QString storedFio;   // as stored, for a caption
};

// The caller's question about the chosen worker, asked while the list is
// still open (the helpers' hours in mode 11); false keeps the list open for
// another choice.
using WorkerCheck = std::function<bool(const WorkerPick&)>;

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

    // The menu command "Рабочие": the catalogue in browse-and-edit mode.
    void openBrowse();
    // Opens the list as a picker in the caller's mode (1, 11, 24 or 33) with
    // the commands that do not apply disabled; the worker chosen, if any, and
    // passed by `check` when one is given.
    std::optional<WorkerPick> pick(int mode, const WorkerCheck& check = {});
    const std::optional<WorkerPick>& picked() const { return picked_; }

protected:
    void formActivate() override { FormActivate(); }
    void addClicked() override { Button1Click(); }
    void changeClicked() override { Button2Click(); }
    void deleteClicked() override { Button3Click(); }

private:
    static QVector<Use> workerUses(qint64 id);
    std::optional<WorkerPick> picked_;
    WorkerCheck check_;
};

extern TForm5* Form5;
