// What the window program is to the desktop and the shell: its names and desktop entry, its
// data folder, and the command lines of both programs, read in-process and run as the
// built programs with no display.
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Application.h"

namespace {

// A run of a built program with no display at all.
struct Run {
    int status = -1;
    QString out, err;
};

Run RunProgram(const QString& program, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void theDesktopKnowsTheProgramByItsEntry();
    void theDataFolderIsNamedByIntent();
    void commandLine_data();
    void commandLine();
    void programs_data();
    void programs();
};

void ApplicationTest::theDesktopKnowsTheProgramByItsEntry() {
    SetApplicationIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QString("beadlore"));
    QCOMPARE(QCoreApplication::applicationName(), QString("Beadlore"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString(BEADLORE_VERSION));
    QCOMPARE(QCoreApplication::organizationName(), QString("Beadlore"));
    QVERIFY(!QCoreApplication::organizationDomain().isEmpty());
}

void ApplicationTest::theDataFolderIsNamedByIntent() {
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    SetApplicationIdentity(); // whatever Qt would make of the names, the folder stays
    QCOMPARE(UserDataFolder(), dataHome.path() + "/beadlore2");
    QVERIFY(UserDataFolder() != QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    qputenv("XDG_DATA_HOME", old);
}

void ApplicationTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exit");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");   // how standard output starts
    QTest::addColumn<QString>("error"); // the error line
    QTest::addColumn<QString>("file");
    const QString hint = "; see 'beadlore2 --help'";
    QTest::newRow("nothing") << QStringList{} << false << 0 << ""
                             << ""
                             << "";
    QTest::newRow("a file") << QStringList{"m.beadlore"} << false << 0 << ""
                            << ""
                            << "m.beadlore";
    QTest::newRow("a file like an option") << QStringList{"--", "-m.beadlore"} << false << 0 << ""
                                           << ""
                                           << "-m.beadlore";
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "-style=fusion",
                                                 "--reverse", "m.beadlore"}
                                  << false << 0 << ""
                                  << ""
                                  << "m.beadlore";
    QTest::newRow("--help") << QStringList{"--help"} << true << 0
                            << "Usage: beadlore2 [options] [file]\n"
                            << ""
                            << "";
    QTest::newRow("-h") << QStringList{"-h", "m.beadlore"} << true << 0 << "Usage: beadlore2"
                        << ""
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << true << 0
                               << "beadlore2 " BEADLORE_VERSION "\n"
                               << ""
                               << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << ""
                                    << "beadlore2: Unknown option 'bogus'" + hint << "";
    QTest::newRow("a value missing") << QStringList{"-platform"} << true << 2 << ""
                                     << "beadlore2: Missing value after '-platform'" + hint << "";
    QTest::newRow("two files") << QStringList{"a.beadlore", "b.beadlore"} << true << 2 << ""
                               << "beadlore2: one machine file at most, not 2" + hint << "";
}

void ApplicationTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, exit);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, error);
    QFETCH(QString, file);
    arguments.prepend("/usr/games/beadlore2");
    const WindowCommandLine line = ReadWindowCommandLine(arguments);
    QCOMPARE(line.exit, exit);
    QCOMPARE(line.status, status);
    QVERIFY2(out.isEmpty() ? line.out.isEmpty() : line.out.startsWith(out), qPrintable(line.out));
    QCOMPARE(line.error, error);
    QCOMPARE(line.machineFile, file);
}

void ApplicationTest::programs_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a line standard output holds
    QTest::addColumn<QString>("err"); // the one line of standard error
    const QString window = WINDOW_PROGRAM, trainer = TRAINER_PROGRAM;
    QTest::newRow("window --help")
        << window << QStringList{"--help"} << 0 << "  -v, --version  Print the version and exit."
        << "";
    QTest::newRow("window --version")
        << window << QStringList{"--version"} << 0 << "beadlore2 " BEADLORE_VERSION << "";
    QTest::newRow("window --bogus") << window << QStringList{"--bogus", "m.beadlore"} << 2 << ""
                                    << "beadlore2: Unknown option 'bogus'; see 'beadlore2 --help'";
    QTest::newRow("trainer --help")
        << trainer << QStringList{"--help"} << 0 << "Usage: beadlore-train [OPTIONS]"
        << "";
    QTest::newRow("trainer --version")
        << trainer << QStringList{"--version"} << 0 << "beadlore-train " BEADLORE_VERSION << "";
    QTest::newRow("trainer --bogus")
        << trainer << QStringList{"--bogus"} << 2 << ""
        << "beadlore-train: The following argument was not expected: --bogus; see "
           "'beadlore-train --help'";
}

// With neither DISPLAY nor WAYLAND_DISPLAY: the window would fail to start, these need none.
void ApplicationTest::programs() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = RunProgram(program, arguments);
    QCOMPARE(run.status, status);
    if (out.isEmpty())
        QCOMPARE(run.out, QString());
    else
        QVERIFY2(run.out.split('\n').contains(out), qPrintable(run.out));
    QCOMPARE(run.err, err.isEmpty() ? QString() : err + '\n');
}

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
