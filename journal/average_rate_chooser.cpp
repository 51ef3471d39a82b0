/*
 * Lists a date's utility-work journal entries for choosing a helper's basis, using the journal
 * window's statement with d_date set per opening. A chosen entry goes to the opener's add step
 * with its price rounded to the cent as the rate, its hours, and colour 0.
 */
#include "average_rate_chooser.h"

#include "domain/prices.h"

#include "platform/ui/messages.h"

TForm135* Form135 = nullptr;

TForm135::TForm135(const QString& journalSql, const QVector<pf::GridColumn>& journalColumns, QWidget* parent)
    : BasisChooser("Form135", QStringLiteral("Среднесдельная (135)"), "fatigue", journalColumns, parent)
{
    resize(1000, 440);
    fatigue = list();
    fatigue->setSql(journalSql);
    fatigue->paramByName(QStringLiteral("d_date")).setDate(QDate(2000, 1, 1));
}

void TForm135::openEntries(const QDate& date, const AddBasis& add)
{
    // The list is closed before its parameter changes, so openWith reruns it for the new date.
    fatigue->close();
    fatigue->paramByName(QStringLiteral("d_date")).setDate(date);
    openWith(add);
}

void TForm135::Button1Click()
{
    if (!hasChoice())
        return;
    // cnt holds the entry's hours; zero or negative hours are refused before anything is added.
    if (fatigue->fieldByName(QStringLiteral("cnt")).asFloat() <= 0) {
        // A basis without hours adds no pay: the helper would be paid nothing.
        pf::showError(QStringLiteral("У выбранной записи нет часов: цену часа рассчитать нельзя."));
        return;
    }
    addBasisToHelper(fatigue->fieldByName(QStringLiteral("id_p")).asLargeInt(),
                     fatigue->fieldByName(QStringLiteral("id_o")).asLargeInt(),
                     prices::basisRate(fatigue->fieldByName(QStringLiteral("price")).asFloat()),
                     fatigue->fieldByName(QStringLiteral("cnt")).asFloat(), 0);
    setModalResult(pf::ModalResult::Ok);
}
