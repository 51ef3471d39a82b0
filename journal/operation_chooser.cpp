/*
 * Lists the shift's journal positions, grouped, as candidates for a helper's basis, and hands the
 * chosen group on as money per hour. The constructor sets the grid columns and the grouped query.
 * openPositions binds the journal's shift and date and opens the chooser with the caller's
 * AddBasis. Button1Click turns the current row into a rate and passes it to addBasisToHelper.
 */
#include "operation_chooser.h"

#include "data/data_module.h"
#include "domain/prices.h"

#include "platform/ui/messages.h"

TForm134* Form134 = nullptr;

namespace {

// Each column is keyed by a field alias of the painting query: p_fio, vid, color, f_summ and
// t_time.
QVector<pf::GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("p_fio"), QStringLiteral("Марка изделия"), 260},
            {QStringLiteral("vid"), QStringLiteral("Операция"), 155},
            {QStringLiteral("color"), QStringLiteral("Цвет"), 50, Qt::AlignCenter},
            {QStringLiteral("f_summ"), QStringLiteral("Сумма (р.)"), 89, right},
            {QStringLiteral("t_time"), QStringLiteral("Время (ч.)"), 80, right}};
}

}   // namespace

TForm134::TForm134(QWidget* parent)
    : BasisChooser("Form134", QStringLiteral("Выбор операции (134)"), "painting", columns(), parent)
{
    resize(720, 440);
    painting = list();
    // f_summ sums price times good pieces per group: price 10, 12 made and 2 defective give
    // 100.00. A worker matches the person either by id or by s_code cast to t_id.
    painting->setSql(QStringLiteral(
        "select person.s_caption p_fio, s.w_id, sum(s.cena*(s.kol_vo-s.brak))::numeric(100,2) as f_summ, "
        "sum(s.\"time\") as t_time,\n vid_oper.vid, oper.naimen,  color, s.\"data\", s.smena, vid_oper.id v_id\n"
        "from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena "
        "s,accounts_dep.vid_oper\nwhere s.i_id=izdel.id and s.o_id=oper.id and (w_id=person.id or s_code::t_id=w_id) "
        "and \noper.vid=vid_oper.id and s.smena=:i_smena and s.data=:d_date --and s.\"time\" >0 \ngroup by s.data, "
        "s.smena, s.w_id, vid_oper.vid, oper.naimen,  color, vid_oper.id,person.s_caption\norder by p_fio, "
        "oper.naimen, color"));
    // Placeholder values make the query complete before openPositions binds the real shift and
    // date.
    painting->paramByName(QStringLiteral("i_smena")).setInteger(1);
    painting->paramByName(QStringLiteral("d_date")).setDate(QDate(2000, 1, 1));
    ins_person = DataModule6->newCommand(this, "ins_person");
}

void TForm134::openPositions(int shift, const QDate& date, const AddBasis& add)
{
    // Closed before rebinding, so the next open reads the new shift and date.
    painting->close();
    painting->paramByName(QStringLiteral("i_smena")).setInteger(shift);
    painting->paramByName(QStringLiteral("d_date")).setDate(date);
    openWith(add);
}

void TForm134::Button1Click()
{
    if (!hasChoice())
        return;
    const double hours = painting->fieldByName(QStringLiteral("t_time")).asFloat();
    if (hours <= 0) {
        // Money per hour needs hours.
        pf::showError(QStringLiteral("У выбранной операции нет часов: цену часа рассчитать нельзя."));
        return;
    }
    // The group's money and hours give the rate. w_id is the worker whose work is the basis, and
    // v_id is the operation kind.
    const double rate = prices::basisRate(painting->fieldByName(QStringLiteral("f_summ")).asFloat(), hours);
    addBasisToHelper(painting->fieldByName(QStringLiteral("w_id")).asLargeInt(),
                     painting->fieldByName(QStringLiteral("v_id")).asLargeInt(), rate, hours,
                     painting->fieldByName(QStringLiteral("color")).asInteger());
    // Only a group that yielded a rate closes the chooser as accepted.
    setModalResult(pf::ModalResult::Ok);
}
