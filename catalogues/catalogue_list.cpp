/*
 * Builds the common list window. A grid is bound through DataSource1 to a data set that setList
 * attaches later. A bottom bar holds add, change, delete, a search box and exit, and clicks and
 * double clicks are routed to the subclass's virtual handlers. The search box rebuilds the data
 * set's filter on every change, from a fixed filter plus a like-condition, and an event filter on
 * it turns Up and Down into row moves. Browse and pick modes swap the change button's caption and
 * default role, and the deletion helpers run one select that reports the first blocking use,
 * optionally inside a transaction around the delete.
 */
#include "catalogue_list.h"

#include "data/data_module.h"
#include "domain/special_codes.h"

#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/query.h"
#include "platform/sql/sql_text.h"
#include "platform/ui/handler.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

CatalogueList::CatalogueList(const char* objectName, const QString& caption, const ButtonNames& names, QWidget* parent)
    : pf::Form(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setCaption(caption);
    resize(585, 480);

    auto* layout = new QVBoxLayout(this);
    // The data source starts with no data set; until setList runs, list_ is null and the search
    // and key handlers leave the list alone.
    DataSource1 = new pf::DataSource(nullptr, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DBGrid1 = new pf::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(caption);
    layout->addWidget(DBGrid1, 1);

    add_ = pf::ui::button(this, names.add, QStringLiteral("Добавить"));
    change_ = pf::ui::button(this, names.change, QStringLiteral("Изменить"));
    remove_ = pf::ui::button(this, names.remove, QStringLiteral("Удалить"));
    exit_ = pf::ui::button(this, names.exit, QStringLiteral("Выход"));
    Edit1 = pf::ui::lineEdit(this, "Edit1", QStringLiteral("Поиск"));
    // The form filters the search box's key presses itself, in eventFilter.
    Edit1->installEventFilter(this);

    bar_ = new QHBoxLayout();
    for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(change_), static_cast<QWidget*>(remove_),
                       static_cast<QWidget*>(Edit1)})
        bar_->addWidget(w);
    bar_->addStretch();
    bar_->addWidget(exit_);
    layout->addLayout(bar_);

    // Exit doubles as the Esc button and closes the window with Cancel.
    setCancelButton(exit_);
    setButtonResult(exit_, pf::ModalResult::Cancel);

    pf::on(add_, &QPushButton::clicked, this, [this] { addClicked(); });
    pf::on(change_, &QPushButton::clicked, this, [this] { changeClicked(); });
    pf::on(remove_, &QPushButton::clicked, this, [this] { deleteClicked(); });
    pf::on(DBGrid1, &pf::DbGrid::rowDoubleClicked, this, [this] { doubleClicked(); });
    pf::on(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

void CatalogueList::setList(pf::DataSet* list, const QVector<pf::GridColumn>& columns, const QString& searchField,
                            bool swallowEditingKeys)
{
    list_ = list;
    searchField_ = searchField;
    swallowEditingKeys_ = swallowEditingKeys;
    DataSource1->setDataSet(list);
    DBGrid1->setColumns(columns);
    DBGrid1->setDataSource(DataSource1);
}

void CatalogueList::designDefaultButton(QPushButton* button)
{
    designedDefault_ = button;
    setDefaultButton(button);
}

void CatalogueList::setFixedFilter(const QString& expression)
{
    fixedFilter_ = expression;
    // An empty expression switches filtering off outright, even with text in the search box; any
    // other expression is combined with the current text at once.
    if (expression.isEmpty()) {
        if (list_)
            list_->setFiltered(false);
        return;
    }
    Edit1Change();
}

// Making "Выбрать" the default took the role from the designed button.
void CatalogueList::restoreDefaultButton()
{
    change_->setDefault(false);
    // When no designed default was given, no button is made default again here.
    if (designedDefault_)
        setDefaultButton(designedDefault_);
}

void CatalogueList::prepareBrowse(std::initializer_list<QPushButton*> enabled)
{
    change_->setText(QStringLiteral("Изменить"));
    restoreDefaultButton();
    // Buttons not listed keep whatever enabled state they already had.
    for (QPushButton* b : enabled)
        b->setEnabled(true);
}

void CatalogueList::preparePick(std::initializer_list<QPushButton*> disabled)
{
    change_->setText(QStringLiteral("Выбрать"));
    setDefaultButton(change_);
    change_->setEnabled(true);
    for (QPushButton* b : disabled)
        b->setEnabled(false);
    Edit1->setEnabled(true);
    Edit1->clear();
}

void CatalogueList::Edit1Change()
{
    if (!list_)
        return;
    const QString text = Edit1->text();
    QString filter = fixedFilter_;
    // With searchAnywhere_ on, text made only of blanks adds no condition; with it off, the same
    // blanks search for fields beginning with them.
    if (!(searchAnywhere_ ? text.trimmed().isEmpty() : text.isEmpty())) {
        const QString search = searchField_ + QStringLiteral(" like ") +
            (searchAnywhere_ ? pf::sql::contains(text) : pf::sql::beginsWith(text));
        // Example: fixed filter b_excluded=0, search field s_caption and text ab give
        // (b_excluded=0) and s_caption like followed by the beginsWith pattern of ab.
        filter = filter.isEmpty() ? search : QStringLiteral("(%1) and %2").arg(filter, search);
    }
    if (filter.isEmpty()) {
        list_->setFiltered(false);
        return;
    }
    list_->setFilter(filter);
    list_->setFiltered(true);
}

bool CatalogueList::Edit1KeyDown(int key)
{
    // Up and Down are consumed even when no list is open, so the line edit never receives them.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (list_ && list_->active()) {
            if (key == Qt::Key_Up)
                list_->prior();
            else
                list_->next();
        }
        return true;
    }
    // Other keys reach the line edit unless the window asked for the editing keys to be swallowed.
    if (!swallowEditingKeys_)
        return false;
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: return true;
    default: return false;
    }
}

bool CatalogueList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        bool consumed = false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The handler runs under pf::guarded; consumed starts false, so the key passes on unless
        // the handler reports it consumed.
        pf::guarded([&] { consumed = Edit1KeyDown(key); });
        return consumed;
    }
    return pf::Form::eventFilter(watched, event);
}

std::optional<qint64> CatalogueList::currentId(bool refuseReserved) const
{
    if (!list_ || !list_->active() || list_->isEmpty())
        return std::nullopt;
    // The id comes from a field named id, which every list given to setList must have.
    const qint64 id = list_->fieldByName(QStringLiteral("id")).asLargeInt();
    if (refuseReserved && codes::isReserved(id))
        return std::nullopt;
    return id;
}

bool CatalogueList::askDelete(const QString& question)
{
    return pf::messageBox(question, QStringLiteral("Удаление"), pf::MsgIcon::Question, pf::MsgButtons::YesNo) ==
        pf::MsgResult::Yes;
}

QString CatalogueList::firstUse(const QVector<Use>& uses)
{
    // One select reports the 1-based index of the first condition that holds, or 0 when none does.
    // With two uses it reads select case when A then 1 when B then 2 else 0 end as used.
    QString sql = QStringLiteral("select case");
    for (int i = 0; i < uses.size(); ++i)
        sql += QStringLiteral(" when %1 then %2").arg(uses[i].condition, QString::number(i + 1));
    sql += QStringLiteral(" else 0 end as used");
    pf::Query check;
    check.setConnection(DataModule6->ADO_DB);
    check.setSql(sql);
    check.open();
    const int used = check.fieldByName(QStringLiteral("used")).asInteger();
    check.close();
    // A result of 2 maps back to uses[1].message; 0 gives the empty string.
    return used > 0 ? uses[used - 1].message : QString();
}

bool CatalogueList::refuseUsed(const QVector<Use>& uses)
{
    const QString refusal = firstUse(uses);
    if (!refusal.isEmpty())
        pf::messageBox(refusal, QStringLiteral("Удаление"), pf::MsgIcon::Error);
    return !refusal.isEmpty();
}

bool CatalogueList::deleteUnlessUsed(const QVector<Use>& uses, const std::function<void()>& remove)
{
    QString refusal;
    {
        // The check and the delete share this transaction; it leaves scope at the closing brace,
        // committed only when no use held.
        pf::Transaction transaction(*DataModule6->ADO_DB);
        refusal = firstUse(uses);
        if (refusal.isEmpty()) {
            remove();
            transaction.commit();
        }
    }
    // The refusal is shown only after the transaction's scope has closed.
    if (!refusal.isEmpty())
        pf::messageBox(refusal, QStringLiteral("Удаление"), pf::MsgIcon::Error);
    return refusal.isEmpty();
}

void CatalogueList::returnToRow(int recNo)
{
    // recNo is 1-based: 0 or less is ignored, and 9 on a 5-row list lands on row 5.
    if (list_ && list_->active() && !list_->isEmpty() && recNo > 0)
        list_->setRecNo(qMin(recNo, list_->recordCount()));
}

void CatalogueList::reopenList()
{
    // list_ is used without a null check, so setList must have run before this.
    list_->close();
    list_->open();
}

void CatalogueList::focusSearchBox()
{
    if (Edit1->isVisible())
        Edit1->setFocus();
}
