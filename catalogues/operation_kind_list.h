#pragma once

#include "catalogue_list.h"

#include <optional>

// An operation kind chosen for the operation dialog.
struct KindPick {
    qint64 id = 0;
    QString vid;   // trimmed
};

// "Виды операций (8)": the operation kinds catalogue, and the kind picker of
// the operation dialog. It offers no search.
class TForm8 : public CatalogueList {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    QPushButton* Button1;   // "Добавить"
    QPushButton* Button2;   // "Изменить" / "Выбрать"
    QPushButton* Button3;   // "Удалить"
    QPushButton* Button4;   // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormActivate();

    // The menu command "Операции": the catalogue in browse-and-edit mode.
    void openBrowse();
    // Opens the list as the kind picker of the operation dialog.
    std::optional<KindPick> pick();
    const std::optional<KindPick>& picked() const { return picked_; }

protected:
    void formActivate() override { FormActivate(); }
    void addClicked() override { Button1Click(); }
    void changeClicked() override { Button2Click(); }
    void deleteClicked() override { Button3Click(); }

private:
    std::optional<KindPick> picked_;
};

extern TForm8* Form8;
