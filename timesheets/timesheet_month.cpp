#include "timesheet_month.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"

#include <QComboBox>

namespace timesheet {

const QStringList& monthNames()
{
    static const QStringList names{QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
                                   QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
                                   QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                                   QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

QString monthTitle(int month, int year)
{
    return monthNames().value(month - 1) + QLatin1Char(' ') + QString::number(year);
}

void loadYears(QComboBox* box, pf::Query& years, int selected)
{
    years.close();
    years.open();
    QList<int> list{pf::Application::today().year(), selected};
    for (years.first(); !years.eof(); years.next())
        list << years.fieldByName(QStringLiteral("year")).asInteger();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    box->clear();
    for (int y : list)
        box->addItem(QString::number(y));
    box->setCurrentIndex(box->findText(QString::number(selected)));
}

}   // namespace timesheet
