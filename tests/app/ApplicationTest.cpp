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
#include "Game.h"
#include "GeneratedCatalog.h"
#include "MachineFile.h"
#include "PdfText.h"
#include "QuietView.h"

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
    void printOptions_data();
    void printOptions();
    void printBoxesWritesThePdf_data();
    void printBoxesWritesThePdf();
    void printBoxesFollowsTheFilesRules();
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
    QTest::newRow("labels of a file")
        << QStringList{"--print-boxes", "l.pdf", "m.beadlore"} << false << 0 << ""
        << ""
        << "m.beadlore";
    QTest::newRow("a print option alone")
        << QStringList{"--current", "m.beadlore"} << true << 2 << ""
        << "beadlore2: --current goes with --print-boxes" + hint << "";
    QTest::newRow("no such machine")
        << QStringList{"--print-boxes", "l.pdf", "--machine", "z"} << true << 2 << ""
        << "beadlore2: --machine takes x, o or both, not 'z'" + hint << "";
    QTest::newRow("no such label size")
        << QStringList{"--print-boxes", "l.pdf", "--labels", "8"} << true << 2 << ""
        << "beadlore2: --labels takes 6, 12 or 24, not '8'" + hint << "";
    QTest::newRow("no such paper")
        << QStringList{"--print-boxes", "l.pdf", "--paper", "a5"} << true << 2 << ""
        << "beadlore2: --paper takes a4 or letter, not 'a5'" + hint << "";
    QTest::newRow("no file to print to")
        << QStringList{"--print-boxes"} << true << 2 << ""
        << "beadlore2: Missing value after '--print-boxes'" + hint << "";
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
    QTest::newRow("window --help") << window << QStringList{"--help"} << 0
                                   << "  -v, --version            Print the version and exit."
                                   << "";
    QTest::newRow("window --version")
        << window << QStringList{"--version"} << 0 << "beadlore2 " BEADLORE_VERSION << "";
    QTest::newRow("window --bogus") << window << QStringList{"--bogus", "m.beadlore"} << 2 << ""
                                    << "beadlore2: Unknown option 'bogus'; see 'beadlore2 --help'";
    const QString machines = "beadlore2: Cannot open the machine file ";
    QTest::newRow("window --print-boxes of no file")
        << window << QStringList{"--print-boxes", "/tmp/l.pdf", "/nonexistent/m.beadlore"} << 2
        << "" << machines + "\"/nonexistent/m.beadlore\": No such file or directory";
    QTest::newRow("window --print-boxes into no folder")
        << window << QStringList{"--print-boxes", "/nonexistent/l.pdf"} << 2 << ""
        << "beadlore2: Cannot write /nonexistent/l.pdf: No such file or directory";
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

void ApplicationTest::printOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("machines"); // LabelMachines
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<bool>("letter");
    QTest::newRow("defaults") << QStringList{} << 0 << false << 12 << false;
    QTest::newRow("o") << QStringList{"--machine", "o"} << 1 << false << 12 << false;
    QTest::newRow("both, current")
        << QStringList{"--machine=Both", "--current"} << 2 << true << 12 << false;
    QTest::newRow("24 on letter") << QStringList{"--labels", "24", "--paper", "letter"} << 0
                                  << false << 24 << true;
    QTest::newRow("x, 6 on a4") << QStringList{"--machine", "x", "--labels=6", "--paper=A4"} << 0
                                << false << 6 << false;
}

void ApplicationTest::printOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, machines);
    QFETCH(bool, current);
    QFETCH(int, perPage);
    QFETCH(bool, letter);
    QLocale::setDefault(QLocale::c()); // the paper's default is the locale's: A4 here
    const WindowCommandLine line =
        ReadWindowCommandLine(QStringList{"beadlore2", "--print-boxes", "out.pdf"} + arguments);
    QVERIFY2(!line.exit, qPrintable(line.error));
    QCOMPARE(line.printBoxes, QString("out.pdf"));
    QCOMPARE(static_cast<int>(line.printChoice.machines), machines);
    QCOMPARE(line.printChoice.current, current);
    QCOMPARE(line.printChoice.perPage, perPage);
    QCOMPARE(line.printChoice.paper, letter ? PaperSize::Letter : PaperSize::A4);
    QCOMPARE(ReadWindowCommandLine({"beadlore2"}).printBoxes, QString());
}

void ApplicationTest::printBoxesWritesThePdf_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("paper"); // as pdfinfo names it
    QTest::addColumn<bool>("trained");  // the counts of the trained machine file
    const QString trained = QString(BEADLORE_FIXTURES) + "/trained.beadlore";
    QTest::newRow("a fresh machine") << QStringList{} << 1 + 26 << "(A4)" << false;
    QTest::newRow("both on letter")
        << QStringList{"--machine", "both", "--labels", "24", "--paper", "letter"} << 1 + 25
        << "(letter)" << false;
    QTest::newRow("a trained machine's counts")
        << QStringList{"--current", "--paper", "a4", trained} << 1 + 26 << "(A4)" << true;
}

// As a script runs it: no display, nothing on standard output or error, the PDF in place.
void ApplicationTest::printBoxesWritesThePdf() {
    QFETCH(QStringList, arguments);
    QFETCH(int, pages);
    QFETCH(QString, paper);
    QFETCH(bool, trained);
    QTemporaryDir folder;
    const QString out = folder.filePath("labels.pdf");
    const Run run = RunProgram(WINDOW_PROGRAM, QStringList{"--print-boxes", out} + arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QString());
    QCOMPARE(PdfPages(out), pages);
    QVERIFY(PopplerOutput("pdfinfo", {out}).contains(paper));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"labels.pdf"});
    if (!trained) return;
    // The beads to buy are the sums of the file's counts, not of the starting beads.
    const MachineRead read =
        ReadMachineFile(BEADLORE_FIXTURES "/trained.beadlore", GeneratedCatalog());
    QVERIFY(read.machine);
    int64_t beads = 0;
    for (const BoxCounts& box : read.machine->Boxes)
        for (int32_t count : box.Beads) beads += count;
    QVERIFY(beads != 1917);
    QVERIFY2(PdfText(out, 1).split('\n').contains(QString::number(beads)),
             qPrintable(PdfText(out, 1)));
}

// A machine of the 1961 rules: its labels hold beads on its classes' cells, as its boxes do,
// and say that an empty box resigns.
void ApplicationTest::printBoxesFollowsTheFilesRules() {
    QuietView view;
    Game game(view);
    game.SetCatalog(GeneratedCatalog());
    game.Rules = Rules1961;
    game.BeadSettings = ReadBeadSettings(Preset1961Values);
    game.BuildBoxes();
    QTemporaryDir folder;
    const QString file = folder.filePath("1961.beadlore");
    QCOMPARE(WriteMachineFile(file.toStdString(), game.TakeMachine(), game.Positions), "");
    int64_t beads = 0;
    for (const CatalogEntry& entry : game.Positions)
        for (int32_t count : entry.Box->StartBeads) beads += count;
    QVERIFY(beads < 1917);

    const QString out = folder.filePath("labels.pdf");
    const Run run = RunProgram(WINDOW_PROGRAM, {"--print-boxes", out, file});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    const QString first = PdfText(out, 1);
    QVERIFY2(first.split('\n').contains(QString::number(beads)), qPrintable(first));
    QVERIFY(first.simplified().contains("A box without beads resigns"));
    QVERIFY(first.simplified().contains("put the drawn bead back with 3 more"));
}

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
