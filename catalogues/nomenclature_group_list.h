#pragma once

#include "catalogue_list.h"

#include "platform/db/query.h"

#include <optional>

// A nomenclature group chosen for the utility-work entry dialog.
struct GroupPick {
    qint64 id = 0;
    QString caption;
};

// "Номенклатура (26)": the nomenclature groups catalogue, and the group
// picker of the utility-work entry dialog (mode 24).
class TForm26 : public CatalogueList {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);

    QPushButton* Button2;   // "Добавить"
    QPushButton* Button3;   // "Изменить" / "Выбрать"
    QPushButton* Button1;   // "Удалить"
    QPushButton* Button4;   // "Выход"

    pf::Query* item;       // the groups, with "V" in s_excl for a group not in use
    pf::Query* item_gds;   // products, utility-work entries and positions of a group

    void Button1Click();
    void Button2Click();
    void Button4Click();
    void DBGrid1DblClick();

    // The menu command "Ном. группы": the catalogue in browse-and-edit mode.
    void openBrowse();
    // Opens the list as the group picker of the utility-work entry dialog:
    // groups in use only, without the "Не используется" column.
    std::optional<GroupPick> pick();
    const std::optional<GroupPick>& picked() const { return picked_; }

protected:
    void addClicked() override { Button2Click(); }
    void changeClicked() override { DBGrid1DblClick(); }
    void deleteClicked() override { Button1Click(); }

private:
    std::optional<GroupPick> picked_;
};

extern TForm26* Form26;
