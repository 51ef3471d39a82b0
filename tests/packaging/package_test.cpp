// The client's Debian package, as cpack makes it from this build (the test
// package.Build): the files it installs, the packages it depends on, its
// desktop entry, and its maintainer scripts run against an ODBC
// configuration of the test's own.

#include "kit/core.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

using kit::Finished;

Finished run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {})
{
    return kit::runProgram(program, args, env);
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

QList<int> iconSizes()
{
    QList<int> sizes;
    for (const QString& size : QStringLiteral(TABEL_ICON_SIZES).split(QLatin1Char(' ')))
        sizes << size.toInt();
    return sizes;
}

// The package package.Build made, unpacked: its files under root(), its
// control files under control().
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDir dir(QStringLiteral(TABEL_PACKAGE_DIR));
        const QStringList debs = dir.entryList({QStringLiteral("tabel_*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << "no package in " << dir.path().toStdString()
                                  << " (the test package.Build makes it)";
        deb = dir.filePath(debs.first());
        ASSERT_TRUE(unpacked.isValid());
        const Finished files = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root()});
        ASSERT_EQ(files.exitCode, 0) << files.output.toStdString();
        const Finished control = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, this->control()});
        ASSERT_EQ(control.exitCode, 0) << control.output.toStdString();
    }

    QString root() const { return unpacked.filePath(QStringLiteral("root")); }
    QString control() const { return unpacked.filePath(QStringLiteral("control")); }

    QString field(const QString& name) const
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, name}).output.trimmed();
    }

    // The names of the packages in Depends, without their versions.
    QSet<QString> depends() const
    {
        QSet<QString> names;
        for (const QString& alternatives : field(QStringLiteral("Depends")).split(QLatin1Char(',')))
            for (const QString& one : alternatives.split(QLatin1Char('|')))
                names << one.trimmed().section(QLatin1Char(' '), 0, 0);
        return names;
    }

    QString deb;
    QTemporaryDir unpacked;
};

// The client on the PATH, its desktop entry and its icons in every size,
// each of that size: nothing else, no test or benchmark.
TEST_F(PackageTest, HoldsTheClientItsDesktopEntryAndItsIconsOnly)
{
    EXPECT_EQ(field("Package"), "tabel");
    EXPECT_EQ(field("Architecture"), run("dpkg", {"--print-architecture"}).output.trimmed());
    QRegularExpression fileName("/tabel_" + QRegularExpression::escape(field("Version")) + "_" + field("Architecture") +
                                "\\.deb$");
    EXPECT_TRUE(fileName.match(deb).hasMatch()) << deb.toStdString();

    QStringList expected{"usr/bin/tabel", "usr/share/applications/tabel.desktop",
                         "usr/share/icons/hicolor/scalable/apps/tabel.svg"};
    for (const int size : iconSizes())
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tabel.png").arg(size);
    QStringList files;
    const Finished listing = run("dpkg-deb", {"-c", deb});
    ASSERT_EQ(listing.exitCode, 0);
    for (const QString& line : listing.output.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('d'))
            files << line.section(QRegularExpression("\\s+"), 5).remove(QRegularExpression("^\\./"));
    expected.sort();
    files.sort();
    EXPECT_EQ(files, expected);

    EXPECT_TRUE(QFileInfo(root() + "/usr/bin/tabel").isExecutable());
    for (const int size : iconSizes()) {
        const QImage icon(root() + QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/tabel.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    EXPECT_TRUE(readText(root() + "/usr/share/icons/hicolor/scalable/apps/tabel.svg").contains("<svg"));
}

// What the client runs with but does not link: Qt's ODBC plugin and Russian
// texts, the ODBC driver and odbcinst, which the post-install step runs.
// And every library the client links comes from a package it depends on.
TEST_F(PackageTest, DependsOnEveryPackageTheClientNeeds)
{
    const QSet<QString> names = depends();
    for (const char* needed :
         {"libqt6sql6-odbc", "qt6-translations-l10n", "unixodbc", "odbcinst", "odbc-postgresql", "libqt6core6",
          "libqt6gui6", "libqt6widgets6", "libqt6sql6", "libqt6printsupport6", "libodbc2"})
        EXPECT_TRUE(names.contains(needed)) << needed << " missing in Depends: " << field("Depends").toStdString();

    // The libraries the client names (NEEDED), found where the loader finds them.
    const Finished headers = run("objdump", {"-p", root() + "/usr/bin/tabel"});
    ASSERT_EQ(headers.exitCode, 0) << headers.output.toStdString();
    const Finished loaded = run("ldd", {root() + "/usr/bin/tabel"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output.toStdString();
    const QRegularExpression neededLine("^\\s*NEEDED\\s+(\\S+)$", QRegularExpression::MultilineOption);
    int libraries = 0;
    for (const QRegularExpressionMatch& m : neededLine.globalMatch(headers.output)) {
        ++libraries;
        const QString name = m.captured(1);
        const QRegularExpressionMatch where =
            QRegularExpression("^\\s*" + QRegularExpression::escape(name) + " => (/\\S+)",
                               QRegularExpression::MultilineOption)
                .match(loaded.output);
        ASSERT_TRUE(where.hasMatch()) << name.toStdString() << " not found by the loader";
        // dpkg knows a file by the path its package gave it, with or without /usr.
        const QString path = where.captured(1);
        Finished owner = run("dpkg", {"-S", path});
        if (owner.exitCode != 0)
            owner = run("dpkg", {"-S", path.startsWith("/usr/") ? path.mid(4) : "/usr" + path});
        ASSERT_EQ(owner.exitCode, 0) << "no package holds " << path.toStdString();
        const QString package = owner.output.section(':', 0, 0).trimmed();
        EXPECT_TRUE(names.contains(package))
            << name.toStdString() << " comes from " << package.toStdString() << ", not in Depends";
    }
    EXPECT_GT(libraries, 5);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith("libxlsxwriter"); }))
        << field("Depends").toStdString();
}

// The desktop entry "Табель" starts the packaged client and shows its icon.
TEST_F(PackageTest, DesktopEntryStartsTheClientWithItsIcon)
{
    const QStringList lines =
        readText(root() + "/usr/share/applications/tabel.desktop").split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    QMap<QString, QString> entry;
    for (const QString& line : lines.mid(1))
        entry[line.section('=', 0, 0)] = line.section('=', 1);
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "Табель");
    EXPECT_EQ(entry.value("Exec"), "tabel");
    EXPECT_EQ(entry.value("Terminal"), "false");
    EXPECT_FALSE(entry.value("Comment").isEmpty());
    EXPECT_TRUE(entry.value("Comment[ru]").contains(QRegularExpression("^[А-Яа-яЁё]")))
        << entry.value("Comment[ru]").toStdString();
    EXPECT_TRUE(QFileInfo(root() + "/usr/bin/" + entry.value("Exec")).isExecutable());
    const QString icon = entry.value("Icon");
    EXPECT_EQ(icon, "tabel");
    EXPECT_TRUE(QFileInfo::exists(root() + "/usr/share/icons/hicolor/48x48/apps/" + icon + ".png"));
    EXPECT_TRUE(QFileInfo::exists(root() + "/usr/share/icons/hicolor/scalable/apps/" + icon + ".svg"));
}

// The package's maintainer scripts against an odbcinst.ini of the test's
// own (ODBCSYSINI), with the package's note of its own registration there too.
class MaintainerScriptTest : public PackageTest {
protected:
    void SetUp() override
    {
        PackageTest::SetUp();
        ASSERT_TRUE(odbc.isValid());
    }

    QString ini() const { return odbc.filePath("odbcinst.ini"); }
    QString record() const { return odbc.filePath("state/odbc-driver-registered"); }

    void runScript(const QString& script, const QString& action)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ODBCSYSINI", odbc.path());
        env.insert("TABEL_ODBC_RECORD", record());
        const Finished f = run(control() + "/" + script, {action}, env);
        EXPECT_EQ(f.exitCode, 0) << script.toStdString() << " " << action.toStdString() << ":\n"
                                 << f.output.toStdString();
    }

    // The lines of the section [name] of odbcinst.ini, once per time it is there.
    QStringList sections(const QString& name) const
    {
        QStringList found;
        const QStringList blocks = readText(ini()).split(QRegularExpression("\\n(?=\\[)"));
        for (const QString& block : blocks)
            if (block.startsWith("[" + name + "]"))
                found << block.trimmed();
        return found;
    }

    QTemporaryDir odbc;
};

const QString kOtherDriver = "[SQLite3]\n"
                             "Description=SQLite3 ODBC Driver\n"
                             "Driver=libsqlite3odbc.so\n"
                             "Setup=libsqlite3odbc.so\n"
                             "UsageCount=1\n";

// Registered by the driver's own package, as odbc-postgresql does.
const QString kRegisteredByTheDriver = "[PostgreSQL Unicode]\n"
                                       "Description=PostgreSQL ODBC driver (Unicode version)\n"
                                       "Driver=psqlodbcw.so\n"
                                       "Setup=libodbcpsqlS.so\n"
                                       "Debug=0\n"
                                       "CommLog=1\n"
                                       "UsageCount=1\n";

// Where the driver is missing, the post-install step registers it once,
// however often it runs, beside the other driver; an upgrade keeps it, and
// removing the package takes back only that registration.
TEST_F(MaintainerScriptTest, RegistersAMissingDriverOnceAndTakesBackOnlyItsOwn)
{
    struct Case {
        const char* name;
        QString before;   // odbcinst.ini before the package; none when empty
    } cases[] = {
        {"beside another driver", kOtherDriver},
        {"with no odbcinst.ini yet", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini());
        if (!c.before.isEmpty())
            writeText(ini(), c.before);

        runScript("postinst", "configure");
        runScript("postinst", "configure");
        const QStringList ours = sections("PostgreSQL Unicode");
        ASSERT_EQ(ours.size(), 1) << readText(ini()).toStdString();
        EXPECT_TRUE(ours.first().contains("\nUsageCount=1")) << ours.first().toStdString();
        const QString driver = ours.first().section("\nDriver=", 1).section('\n', 0, 0);
        EXPECT_TRUE(driver.endsWith("/psqlodbcw.so") && QFileInfo::exists(driver)) << driver.toStdString();
        EXPECT_TRUE(QFileInfo::exists(record()));
        if (!c.before.isEmpty())
            EXPECT_EQ(sections("SQLite3"), QStringList{kOtherDriver.trimmed()});

        runScript("postrm", "upgrade");
        EXPECT_EQ(sections("PostgreSQL Unicode"), ours);

        runScript("postrm", "remove");
        EXPECT_TRUE(sections("PostgreSQL Unicode").isEmpty()) << readText(ini()).toStdString();
        EXPECT_FALSE(QFileInfo::exists(record()));
        if (!c.before.isEmpty())
            EXPECT_EQ(sections("SQLite3"), QStringList{kOtherDriver.trimmed()});
    }
}

// A driver registered by another program stays exactly as it was, through
// the install and the removal.
TEST_F(MaintainerScriptTest, LeavesADriverRegisteredByAnotherAlone)
{
    const QString before = kRegisteredByTheDriver + "\n" + kOtherDriver;
    writeText(ini(), before);
    runScript("postinst", "configure");
    EXPECT_EQ(readText(ini()), before);
    EXPECT_FALSE(QFileInfo::exists(record()));
    runScript("postrm", "remove");
    runScript("postrm", "purge");
    EXPECT_EQ(readText(ini()), before);
}

}   // namespace
