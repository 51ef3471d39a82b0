// The windows on a plant database, through the client's own code as a user
// meets them: start-up to the login window; after the login, each catalogue
// list opened from the journal window's menu and one search keystroke in it;
// a position saved with its timesheet cell (and deleted again); each
// timesheet window opened for the journal's last full month; and the four
// summary reports of the month after it prepared and drawn to PDF.
//
//   window_bench [--database NAME] [--server HOST] [--runs N]
//
// A window's time runs from its menu command until it is shown with its
// queries read (before anything is painted). The reference is the server's
// own time for the statements of the queries it opened meanwhile, EXPLAIN
// (ANALYZE, TIMING OFF) on the same connection with the same parameters;
// statements of its own that are not queries (a table read, a check) are
// left out of it. A catalogue list is also held to a plain ODBC block fetch of
// its rows (raw_odbc_fetch.c): below a few thousand rows the server's own time
// is less than any ODBC client spends receiving them, so a list within 5 ms
// of that fetch meets its aim too. The saved position is timed until the
// journal starts to read its shift again (the save and its cell in one
// transaction), and with that re-read as a figure of its own. A report's
// time runs from its button to the written PDF.
// The plant is left as it was: the saved position is deleted through the
// journal window, and the client takes the version stamp the database holds
// (one that holds none gets the oldest, taken back at the end).
// Beside its table it prints the measure lines scripts/bench collects.

#include "bench_kit.h"
#include "plain_odbc.h"
#include "plant.h"

#include "app/build_stamp.h"
#include "app/journal_window.h"
#include "app/login_dialog.h"
#include "app/startup.h"
#include "build_constants.h"
#include "catalogues/nomenclature_group_list.h"
#include "catalogues/price_list.h"
#include "catalogues/worker_list.h"
#include "data/data_module.h"
#include "journal/shift_position_dialog.h"
#include "reports/summary_reports_window.h"

#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using bench::arg;
using bench::median;
using bench::ms;

// Answers every question with "Да" and keeps the error boxes.
class Boxes : public pf::MessageService {
public:
    pf::MsgResult show(const QString& text, const QString& caption, pf::MsgIcon icon, pf::MsgButtons buttons) override
    {
        if (icon == pf::MsgIcon::Error || caption.startsWith(QStringLiteral("Ошибка")))
            errors << text;
        return buttons == pf::MsgButtons::YesNo ? pf::MsgResult::Yes : pf::MsgResult::Ok;
    }
    QStringList errors;
};

// Acts inside the modal windows by their object names; a window without a
// handler closes at once.
class Modals {
public:
    using Handler = std::function<pf::ModalResult(pf::Form&)>;
    void on(const QString& form, Handler h) { handlers_[form] = std::move(h); }
    void off(const QString& form) { handlers_.erase(form); }
    pf::ModalResult run(pf::Form& form)
    {
        const auto it = handlers_.find(form.objectName());
        if (it == handlers_.end())
            return pf::ModalResult::Cancel;
        const Handler h = it->second;
        return h(form);
    }

private:
    std::map<QString, Handler> handlers_;
};

// The queries of the client's windows and data module opened while a
// command runs: their statements, rows, and when each finished reading.
class Openings {
public:
    struct Opening {
        bench::Stmt stmt;
        QString query;
        int rows = 0;
        double atMs = 0;
    };

    void watch()
    {
        QSet<pf::Query*> queries;
        for (pf::Query* q : DataModule6->findChildren<pf::Query*>())
            queries.insert(q);
        for (QWidget* w : QApplication::topLevelWidgets())
            for (pf::Query* q : w->findChildren<pf::Query*>())
                queries.insert(q);
        for (pf::Query* q : std::as_const(queries))
            QObject::connect(q, &pf::DataSet::opened, q, [this, q] {
                if (recording_)
                    list_.push_back({bench::stmtOf(*q), q->objectName(), q->recordCount(), ms(clock_)});
            });
    }
    void start()
    {
        list_.clear();
        recording_ = true;
        clock_.start();
    }
    QVector<Opening> stop()
    {
        recording_ = false;
        return list_;
    }

private:
    bool recording_ = false;
    QElapsedTimer clock_;
    QVector<Opening> list_;
};

// What one measure collected over its runs.
struct Sample {
    std::vector<double> client;
    std::vector<double> part;   // a part of each run: the save before the journal's re-read
    QVector<Openings::Opening> openings;   // of the last run
    QStringList errors;
    QString note;
    qint64 rows = -1;
};

// The server's time for the statements of the openings; statements that
// change data are not run again (none of the measured windows opens one).
double serverTime(pf::Connection& db, const QVector<Openings::Opening>& openings, int runs, QString* skipped)
{
    std::vector<bench::Stmt> group;
    for (const Openings::Opening& o : openings) {
        const QString head = o.stmt.sql.trimmed().left(6).toLower();
        if (head == QLatin1String("select") || head.startsWith(QLatin1String("with")))
            group.push_back(o.stmt);
        else if (skipped)
            *skipped += (skipped->isEmpty() ? QString() : QStringLiteral(", ")) + o.query;
    }
    return group.empty() ? std::nan("") : bench::serverMedian(db, group, runs);
}

// A plain ODBC block fetch of the rows of the openings' queries, median over runs.
double plainFetchTime(bench::PlainOdbc& plain, const QVector<Openings::Opening>& openings, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < std::max(1, runs); ++i) {
        QElapsedTimer t;
        t.start();
        for (const Openings::Opening& o : openings)
            plain.fetch(o.stmt);
        times.push_back(ms(t));
    }
    return median(times);
}

qint64 rowsOf(const QVector<Openings::Opening>& openings)
{
    qint64 rows = 0;
    for (const Openings::Opening& o : openings)
        rows += o.rows;
    return rows;
}

// The few ms a window takes to show, beyond reading its rows.
constexpr double kWindowMs = 5;

// The stamp a database no client has reached yet is given: the oldest, which
// any real build passes.
constexpr int kOldestDate = 20000101;

// The stamp texts of a client exactly as new as the one the database holds,
// so that the version gate neither records nor refuses it; a database no
// client has reached yet gets the oldest stamp. True when that was so.
bool takeStoredStamp(pf::Connection& db)
{
    static QByteArray dateText, timeText;
    pf::Query q;
    q.setConnection(&db);
    q.setSql(QStringLiteral("select d, t from accounts_dep.ver"));
    q.open();
    const int d = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("d")).asInteger();
    const int t = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("t")).asInteger();
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (d > 0) {
        dateText = QByteArray(months[std::clamp(d / 100 % 100, 1, 12) - 1]) + ' ' +
            QByteArray::number(d % 100).rightJustified(2, ' ') + ' ' + QByteArray::number(d / 10000);
        timeText = QStringLiteral("%1:%2:%3")
                       .arg(t / 3600, 2, 10, QLatin1Char('0'))
                       .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(t % 60, 2, 10, QLatin1Char('0'))
                       .toLatin1();
    } else {
        dateText = "Jan  1 2000";
        timeText = "00:00:00";
    }
    setBuildStampTexts(dateText.constData(), timeText.constData());
    return d == 0;
}

class Bench {
public:
    Bench(const QString& database, const QString& server, int runs)
        : database_(database), server_(server), runs_(runs), serverRuns_(std::min(3, runs))
    {
        pf::setMessageService(&boxes_);
        pf::setModalDriver([this](pf::Form& f) { return modals_.run(f); });
    }

    int run()
    {
        readPlant();
        startUp();
        if (!Form23 || pf::Application::terminated()) {
            std::fprintf(stderr, "window_bench: the client did not start: %s\n", qPrintable(boxes_.errors.join("; ")));
            return 2;
        }
        openings_.watch();
        pf::Application::setToday(last_);
        modals_.on(QStringLiteral("Form1"), [this](pf::Form&) {
            insideJournal();
            return pf::ModalResult::Cancel;
        });
        Form23->Edit1->setText(QString::fromLatin1(build::kWordFullLong));
        Form23->Button1->click();
        app::destroyWindows();
        if (unstamped_) {   // as no client had reached it
            pf::Connection db;
            db.setConnectionString(app::connectionString(database_, server_));
            db.open();
            db.execute(
                QStringLiteral("update accounts_dep.ver set d = 0, t = 0 where d = %1 and t = 0").arg(kOldestDate));
        }
        if (!reached_) {
            std::fprintf(stderr, "window_bench: the login did not reach the journal window: %s\n",
                         qPrintable(boxes_.errors.join("; ")));
            return 2;
        }
        print();
        return failed_ ? 1 : 0;
    }

private:
    void readPlant()
    {
        pf::Connection db;
        db.setSessionSettings(TDataModule6::sessionSettings());
        db.setConnectionString(app::connectionString(database_, server_));
        db.open();
        scale_ = bench::plantScale(db);
        last_ = bench::scalar(db, QStringLiteral("select max(data) from accounts_dep.smena where smena > 0")).toDate();
        if (!last_.isValid())
            throw pf::DbError(QStringLiteral("%1 holds no journal").arg(database_));
        month_ = QDate(last_.year(), last_.month(), 1).addMonths(-1);
        // The last date with ordinary positions in shift 1, a worker of them,
        // so that the cell's row exists, and a priced operation, not a
        // painting one, he has no position of.
        saveDay_ = bench::scalar(db,
                                 QStringLiteral("select max(data) from accounts_dep.smena where smena = 1 and "
                                                "o_id not between 7777 and 7782"))
                       .toDate();
        const QVector<pf::Param> on{[this] {
            pf::Param p(QStringLiteral("d"));
            p.setDate(saveDay_);
            return p;
        }()};
        worker_ = bench::scalar(db,
                                QStringLiteral("select min(w_id) from accounts_dep.smena where data = :d and "
                                               "smena = 1 and o_id not between 7777 and 7782"),
                                on)
                      .toLongLong();
        pf::Param who(QStringLiteral("w"));
        who.setInteger(worker_);
        operation_ =
            bench::scalar(
                db,
                QStringLiteral("select min(o.id) from accounts_dep.oper o join accounts_dep.vid_oper v on v.id = "
                               "o.vid where o.id not between 7777 and 7782 and v.vid not like 'Покраска%' and "
                               "exists (select 1 from accounts_dep.norm n where n.o_id = o.id and n.price > 0) "
                               "and not exists (select 1 from accounts_dep.smena s where s.w_id = :w and s.data = "
                               ":d and s.o_id = o.id)"),
                {who, on[0]})
                .toLongLong();
        unstamped_ = takeStoredStamp(db);
        std::printf("database %s (scale %g): last date %s, timesheet month %02d.%d, reports of %02d.%d; load "
                    "average %s\n",
                    qPrintable(database_), scale_, qPrintable(last_.toString(Qt::ISODate)), month_.month(),
                    month_.year(), month_.month(), month_.year(), qPrintable(bench::loadAverage()));
        std::fflush(stdout);
    }

    // Start-up to the login window, made anew each run; the last stays.
    void startUp()
    {
        Sample s;
        for (int i = 0; i < runs_; ++i) {
            if (i > 0) {
                app::destroyWindows();
                pf::Application::resetTerminated();
            }
            boxes_.errors.clear();
            QElapsedTimer t;
            t.start();
            const bool shown = app::createWindows({database_, server_});
            s.client.push_back(ms(t));
            s.errors << boxes_.errors;
            if (!shown)
                return;
        }
        bench::Measure m;
        m.name = QStringLiteral("start-up to the login window");
        add(m, s);
    }

    void insideJournal()
    {
        reached_ = true;
        lists();
        savePosition();
        timesheets();
        reports();
    }

    // Runs a menu command `runs` times; `shown` runs inside the window it
    // opens, the time taken to show it given.
    Sample openFromMenu(QAction* command, const QString& form,
                        const std::function<void(pf::Form&, Sample&)>& shown = {})
    {
        Sample s;
        for (int i = 0; i < runs_; ++i) {
            boxes_.errors.clear();
            QElapsedTimer t;
            bool reached = false;
            modals_.on(form, [&](pf::Form& f) {
                s.client.push_back(ms(t));
                s.openings = openings_.stop();
                reached = true;
                if (shown)
                    shown(f, s);
                return pf::ModalResult::Cancel;
            });
            openings_.start();
            t.start();
            command->trigger();
            openings_.stop();
            modals_.off(form);
            s.errors << boxes_.errors;
            if (!reached) {
                s.errors << QStringLiteral("%1 was not shown").arg(form);
                break;
            }
        }
        s.rows = rowsOf(s.openings);
        return s;
    }

    // Each catalogue list opened in browse mode, and one keystroke in its
    // search box: the first letter of its middle row, typed into the empty box.
    void lists()
    {
        struct List {
            QAction* command;
            const char* form;
            const char* name;
            std::function<pf::DataSet*()> rows;
        };
        const List lists[] = {
            {Form1->N1, "Form5", "workers", [] { return DataModule6->Workers; }},
            {Form1->N3, "Form3", "products", [] { return DataModule6->Izdel; }},
            {Form1->N4, "Form4", "prices", [] { return DataModule6->Oper; }},
            {Form1->N6, "Form8", "operation kinds", [] { return DataModule6->Vid_oper; }},
            {Form1->N8, "Form26", "nomenclature groups", [] { return Form26->item; }},
        };
        for (const List& l : lists) {
            Sample keys;
            Sample open = openFromMenu(l.command, QString::fromLatin1(l.form), [&](pf::Form& f, Sample&) {
                auto* box = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
                auto* grid = f.findChild<pf::DbGrid*>(QStringLiteral("DBGrid1"));
                pf::DataSet* rows = l.rows();
                if (!box || !box->isVisibleTo(&f) || !box->isEnabled() || !grid || !rows->active() || rows->isEmpty())
                    return;   // a list without a search
                box->clear();
                const int all = rows->recordCount();
                const QString text =
                    rows->value(all / 2, rows->fieldIndex(grid->columns()[0].field)).toString().trimmed().left(1);
                if (text.isEmpty())
                    return;
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
                QElapsedTimer t;
                t.start();
                QApplication::sendEvent(box, &key);
                keys.client.push_back(ms(t));
                keys.rows = all;
                keys.note =
                    QStringLiteral("typed \"%1\": %2 of %3 rows left").arg(text).arg(rows->recordCount()).arg(all);
                box->clear();
            });
            // Below a few thousand rows the server's own time is less than
            // what any ODBC client spends receiving the rows; such a list is
            // held to that fetch and the few ms a window takes to show.
            const double fetch = open.openings.isEmpty() ? std::nan("") : plainFetchTime(plain(), open.openings, runs_);
            open.note = QStringLiteral("a plain ODBC fetch of its rows %1 ms").arg(fetch, 0, 'f', 2);
            bench::Measure m;
            m.name = QStringLiteral("list opened: %1").arg(QLatin1String(l.name));
            m.aim = QStringLiteral("≤ 2× server, or ≤ %1 ms beyond a plain ODBC fetch of its rows").arg(kWindowMs);
            add(m, open, [fetch](double client, double server) {
                return client <= 2 * server || client <= fetch + kWindowMs;
            });
            if (!keys.client.empty()) {
                bench::Measure k;
                k.name = QStringLiteral("search keystroke: %1").arg(QLatin1String(l.name));
                k.aim = QStringLiteral("≤ 30 ms");
                add(k, keys, [](double client, double) { return client <= 30; });
            }
        }
    }

    // A new position of shift 1 on its date, saved with its timesheet cell
    // ("Запись"), then deleted through the journal window ("Удалить").
    void savePosition()
    {
        Sample save, shown, remove;
        pf::Application::setToday(saveDay_);   // the journal window returns to it after each dialog
        Form1->DateT->setDate(saveDay_);
        Form1->DateTChange();
        Form1->RadioButton1->setChecked(true);
        for (int i = 0; i < runs_; ++i) {
            boxes_.errors.clear();
            qint64 saved = 0;
            modals_.on(QStringLiteral("Form11"), [&](pf::Form&) {
                modals_.on(QStringLiteral("Form5"), [this](pf::Form&) {
                    DataModule6->Workers->locate(QStringLiteral("id"), worker_);
                    Form5->Button2->click();
                    return pf::ModalResult::None;
                });
                Form11->Button3->click();
                modals_.on(QStringLiteral("Form4"), [this](pf::Form&) {
                    DataModule6->Oper->locate(QStringLiteral("id"), operation_);
                    Form4->Button2->click();
                    return pf::ModalResult::None;
                });
                Form11->Button4->click();
                if (Form11->Edit1->text().isEmpty() || Form11->Edit2->text().isEmpty())
                    return pf::ModalResult::Cancel;   // not offered: nothing to save
                Form11->Edit3->setText(QStringLiteral("5"));
                Form11->Edit6->setText(QStringLiteral("1"));
                Form11->Edit6Exit();
                // The save ends where the journal starts to read its shift again.
                QElapsedTimer t;
                double savedAt = 0;
                const QMetaObject::Connection reread = QObject::connect(
                    DataModule6->Smena1, &pf::DataSet::closed, DataModule6->Smena1, [&] {
                        if (savedAt == 0)
                            savedAt = ms(t);
                    });
                t.start();
                Form11->Button1->click();
                const double all = ms(t);
                QObject::disconnect(reread);
                save.client.push_back(savedAt > 0 ? savedAt : all);
                shown.client.push_back(all);
                saved = Form11->SavedId;
                return pf::ModalResult::Cancel;
            });
            Form1->Button1->click();
            for (const char* form : {"Form11", "Form5", "Form4"})
                modals_.off(QString::fromLatin1(form));
            save.errors << boxes_.errors;
            if (saved == 0) {
                save.errors
                    << QStringLiteral("no position saved (worker %1, operation %2)").arg(worker_).arg(operation_);
                break;
            }
            boxes_.errors.clear();
            pf::Query* shift = Form1->shiftQuery();
            if (!shift->active() || !shift->locate(QStringLiteral("id"), saved)) {
                remove.errors << QStringLiteral("the saved position %1 is not in the journal").arg(saved);
                failed_ = true;
                break;
            }
            QElapsedTimer t;
            t.start();
            Form1->Button3->click();
            remove.client.push_back(ms(t));
            remove.errors << boxes_.errors;
        }
        save.rows = shown.rows = remove.rows = 1;
        save.note = QStringLiteral("the position and its cell in one transaction, until the journal reads its shift "
                                   "again");
        shown.note = QStringLiteral("and the shift read again, %1 rows").arg(DataModule6->Smena1->recordCount());
        shown.errors = save.errors;
        bench::Measure m;
        m.name = QStringLiteral("position saved with its cell");
        m.aim = QStringLiteral("≤ 10 ms");
        add(m, save, [](double client, double) { return client <= 10; });
        bench::Measure r;
        r.name = QStringLiteral("position saved and its shift read again");
        add(r, shown);
        bench::Measure d;
        d.name = QStringLiteral("position deleted with its cell");
        add(d, remove);
        pf::Application::setToday(last_);
    }

    // Each timesheet window opened from the menu for the last full month.
    void timesheets()
    {
        const QDate day = month_.addDays(14);
        pf::Application::setToday(day);
        Form1->DateT->setDate(day);
        const struct {
            QAction* command;
            const char* form;
            const char* name;
        } windows[] = {
            {Form1->N13, "Form19", "by shifts"},
            {Form1->N9, "Form27", "piecework"},
            {Form1->N17, "Form27", "general"},
            {Form1->N20, "Form27", "utility work by worker"},
            {Form1->N18, "Form27", "average rate by worker"},
            {Form1->N22, "Form31", "utility work by group"},
            {Form1->N19, "Form31", "average rate by group"},
            {Form1->N23, "Form30", "payroll"},
        };
        const double limit = bench::limitAt(scale_, 100, 250);
        for (const auto& w : windows) {
            Sample s = openFromMenu(w.command, QString::fromLatin1(w.form));
            bench::Measure m;
            m.name = QStringLiteral("timesheet opened: %1").arg(QLatin1String(w.name));
            m.aim = QStringLiteral("≤ 2× server; ") + bench::limitText(100, 250);
            add(m, s, [limit](double client, double server) { return client <= 2 * server && client <= limit; });
        }
        pf::Application::setToday(last_);
        Form1->DateT->setDate(last_);
    }

    // The four summary reports of the month before the last date's, each from
    // its button to the PDF of its pages.
    void reports()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const struct {
            QPushButton* TForm18::*button;
            const char* name;
        } buttons[] = {
            {&TForm18::Button2, "by product"},
            {&TForm18::Button4, "by worker"},
            {&TForm18::Button1, "detailed by worker"},
            {&TForm18::Button3, "detailed by product"},
        };
        std::vector<Sample> samples(std::size(buttons));
        std::vector<std::vector<double>> queryMs(std::size(buttons)), prepareMs(std::size(buttons)),
            pdfMs(std::size(buttons));
        std::vector<int> pages(std::size(buttons));
        openFromMenu(Form1->N10, QStringLiteral("Form18"), [&](pf::Form& f, Sample&) {
            auto& window = static_cast<TForm18&>(f);
            for (size_t b = 0; b < std::size(buttons); ++b) {
                Sample& s = samples[b];
                for (int i = 0; i < runs_; ++i) {
                    boxes_.errors.clear();
                    QElapsedTimer t;
                    double prepared = 0, drawn = 0;
                    bool previewed = false;
                    pf::report::setPreviewDriver(
                        [&](const pf::report::Layout& layout, const QVector<pf::report::Page>& sheets, const QString&) {
                            prepared = ms(t);
                            pf::report::writePdf(layout, sheets, pdf);
                            drawn = ms(t);
                            pages[b] = int(sheets.size());
                            previewed = true;
                        });
                    openings_.start();
                    t.start();
                    (window.*buttons[b].button)->click();
                    s.openings = openings_.stop();
                    pf::report::setPreviewDriver({});
                    s.errors << boxes_.errors;
                    if (!previewed || s.openings.isEmpty()) {
                        s.errors << QStringLiteral("no preview");
                        break;
                    }
                    const double query = s.openings.back().atMs;
                    s.client.push_back(drawn);
                    queryMs[b].push_back(query);
                    prepareMs[b].push_back(prepared - query);
                    pdfMs[b].push_back(drawn - prepared);
                    s.rows = s.openings.back().rows;
                }
            }
        });
        for (size_t b = 0; b < std::size(buttons); ++b) {
            Sample& s = samples[b];
            const double query = median(queryMs[b]);
            s.note = QStringLiteral("query %1 ms, prepare %2 ms, pdf %3 ms, %4 pages")
                         .arg(query, 0, 'f', 1)
                         .arg(median(prepareMs[b]), 0, 'f', 1)
                         .arg(median(pdfMs[b]), 0, 'f', 1)
                         .arg(pages[b]);
            const double records = double(std::max<qint64>(0, s.rows));
            bench::Measure m;
            m.name = QStringLiteral("summary report drawn: %1").arg(QLatin1String(buttons[b].name));
            m.aim = QStringLiteral("≤ 1 s beyond its query per 10 000 records");
            add(m, s, [query, records](double client, double) {
                return client - query <= 1000 * std::max(1.0, records / 10000.0);
            });
        }
    }

    // Completes the measure from the sample and keeps it.
    void add(bench::Measure m, const Sample& s, const std::function<bool(double, double)>& met = {})
    {
        m.client = s.client.empty() ? std::nan("") : median(s.client);
        m.rows = s.rows;
        QString skipped;
        if (!s.openings.isEmpty()) {
            m.reference = serverTime(*DataModule6->ADO_DB, s.openings, serverRuns_, &skipped);
            m.against = QStringLiteral("server");
        }
        QStringList notes;
        if (!s.note.isEmpty())
            notes << s.note;
        if (!s.openings.isEmpty()) {
            QStringList names;
            for (const Openings::Opening& o : s.openings)
                names << o.query;
            // Where the time went: until the last query had its rows, and after.
            notes << QStringLiteral("queries %1 read by %2 ms")
                         .arg(names.join(QLatin1Char(' ')))
                         .arg(s.openings.back().atMs, 0, 'f', 2);
        }
        if (!skipped.isEmpty())
            notes << QStringLiteral("not in the reference: ") + skipped;
        if (!s.errors.isEmpty())
            notes << QStringLiteral("ERROR: ") + s.errors.join(QStringLiteral("; "));
        m.note = notes.join(QStringLiteral("; "));
        if (met)
            m.met = !s.errors.isEmpty() || s.client.empty() ? 0 : met(m.client, m.reference);
        if (!s.errors.isEmpty())
            failed_ = true;
        measures_.push_back(m);
    }

    void print() const
    {
        std::printf("\n%-44s %8s %10s %10s %8s  %s\n", "measurement", "rows", "client ms", "server ms", "cl/srv",
                    "aim");
        for (const bench::Measure& m : measures_) {
            const QByteArray name = m.name.toUtf8();
            const int pad = std::max(0, 44 - int(m.name.size()));
            std::printf("%s%*s %8s %10.2f %10s %8s  %s%s\n", name.constData(), pad, "",
                        m.rows < 0 ? "-" : QByteArray::number(m.rows).constData(), m.client,
                        std::isnan(m.reference) ? "-" : QByteArray::number(m.reference, 'f', 2).constData(),
                        std::isnan(m.reference) ? "-" : QByteArray::number(m.client / m.reference, 'f', 2).constData(),
                        m.aim.isEmpty() ? "" : qPrintable(m.aim),
                        m.met < 0   ? ""
                            : m.met ? ": met"
                                    : ": MISSED");
        }
        std::printf("\n");
        for (const bench::Measure& m : measures_)
            bench::printMeasure(m);
    }

    // The plain ODBC session, opened when first needed.
    bench::PlainOdbc& plain()
    {
        if (!plain_)
            plain_ = std::make_unique<bench::PlainOdbc>(app::connectionString(database_, server_),
                                                        TDataModule6::sessionSettings());
        return *plain_;
    }

    QString database_, server_;
    std::unique_ptr<bench::PlainOdbc> plain_;
    int runs_, serverRuns_;
    double scale_ = 1;
    QDate last_, month_, saveDay_;
    qint64 worker_ = 0, operation_ = 0;
    Boxes boxes_;
    Modals modals_;
    Openings openings_;
    std::vector<bench::Measure> measures_;
    bool unstamped_ = false;
    bool reached_ = false;
    bool failed_ = false;
};

}   // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::GuardedApplication application(argc, argv);
    pf::Application::ensureUtf8Text();   // after Qt, which sets the locale from the environment
    application.setQuitOnLastWindowClosed(false);
    pf::Application::installRussian();
    const QStringList args = application.arguments();
    try {
        Bench bench(arg(args, QStringLiteral("--database"), QStringLiteral("tabel_bench")),
                    arg(args, QStringLiteral("--server"), QStringLiteral("127.0.0.1")),
                    std::max(1, arg(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt()));
        return bench.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_bench: %s\n", e.what());
        return 2;
    }
}
