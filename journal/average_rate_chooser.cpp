#include "average_rate_chooser.h"

#include "domain/prices.h"
#include "journal/distribution_window.h"
#include "utility/utility_journal_window.h"

#include "platform/ui/messages.h"

TForm135* Form135 = nullptr;

TForm135::TForm135(QWidget* parent)
    : BasisChooser("Form135", QStringLiteral("Среднесдельная (135)"), "fatigue", TForm25::journalColumns(), parent)
{
    resize(1000, 440);
    fatigue = list();
    fatigue->setSql(TForm25::journalSql());
    fatigue->paramByName(QStringLiteral("d_date")).setDate(QDate(2000, 1, 1));
}

void TForm135::Button1Click()
{
    if (!hasChoice())
        return;
    if (fatigue->fieldByName(QStringLiteral("cnt")).asFloat() <= 0) {
        // A basis without hours adds no pay: the helper would be paid nothing.
        pf::showError(QStringLiteral("У выбранной записи нет часов: цену часа рассчитать нельзя."));
        return;
    }
    Form33->addBasis(fatigue->fieldByName(QStringLiteral("id_p")).asLargeInt(),
                     fatigue->fieldByName(QStringLiteral("id_o")).asLargeInt(),
                     prices::basisRate(fatigue->fieldByName(QStringLiteral("price")).asFloat()),
                     fatigue->fieldByName(QStringLiteral("cnt")).asFloat(), 0);
    setModalResult(pf::ModalResult::Ok);
}
