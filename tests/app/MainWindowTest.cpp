// The main window: layout, start-up, the introduction toggle, the credits line and the
// settings dialog as the window uses it.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "TestForm.h"
#include "UBeadsDlg.h"
#include "WindowPlace.h"

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl& url) { urls << url; }
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QStringList ReportLines = {"The machine always makes odd numbered moves.",
                                 "There is  1 move 1 pattrn", "There are 12 move 3 patterns",
                                 "There are 108 move 5 patterns", "There are 183 move 7 patterns"};

const QString EmptyBoardLine = "#  0: ~~~~~~~~~ (4,4,4,4,4,4,4,4,4) (4,4,4,4,4,4,4,4,4)";

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void window();
    void windowPlace_data();
    void windowPlace();
    void clientAreaScrollsOnASmallScreen();
    void accessibleNames();
    void messageBoxesCarryTheWindowsTitle();
    void layout_data();
    void layout();
    void captions_data();
    void captions();
    void fonts_data();
    void fonts();
    void colours();
    void controlSettings();
    void proseBoxes();
    void dialogExistsHidden();
    void defaultCatalogFolder();

    void startupState();
    void startupWritesTheCatalogFiles();
    void startupReadsAnExistingCatalog();
    void startupShowsFileErrorsAndGoesOn();
    void brokenCatalogGivesOneMessageAndTheGamesGoOn_data();
    void brokenCatalogGivesOneMessageAndTheGamesGoOn();
    void inputDuringStartupIsDropped();
    void secondActivationAddsNothing();
    void focusStartsOnResetBtnAndFollowsTheTabOrder();
    void toggleIntroductionTwice();
    void creditsClickOpensTheLink();

    void advancedOkWithoutChangesRebuilds();
    void advancedOkWithChanges();
    void advancedCancelAfterEditsRestores();
    void advancedNegativeLossSub();
};

void MainWindowTest::window() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    QCOMPARE(form.windowTitle(), QString("Beadlore V2.0"));
    QCOMPARE(form.centralWidget()->size(), QSize(1352, 825));
    QCOMPARE(form.minimumWidth(), 890);
    QCOMPARE(form.font().family(), QString("MS Sans Serif"));
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(!form.StartupDone()); // nothing runs before the window is shown
}

void MainWindowTest::windowPlace_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("inside");
    QTest::addColumn<bool>("shrinks"); // whether the user may make it smaller (it scrolls)
    // Frame 4, 30, 4, 4 and scroll bars 15 wide, as below.
    QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QSize(1352, 825) << false;
    QTest::newRow("large screen right of another")
        << QRect(1920, 0, 2560, 1400) << QSize(1352, 825) << false;
    QTest::newRow("just large enough") << QRect(0, 0, 1360, 859) << QSize(1352, 825) << false;
    QTest::newRow("laptop 1366 x 768 with two panels")
        << QRect(0, 32, 1366, 688) << QSize(1358, 654) << true;
    QTest::newRow("laptop with a panel on the left")
        << QRect(64, 0, 1302, 768) << QSize(1294, 734) << true;
    QTest::newRow("small screen") << QRect(0, 0, 800, 600) << QSize(792, 566) << true;
}

// The window opens with its whole client area where the screen has room for it, and then
// cannot be shrunk; else as large as the screen allows, with its title bar on the screen.
void MainWindowTest::windowPlace() {
    QFETCH(QRect, available);
    QFETCH(QSize, inside);
    QFETCH(bool, shrinks);
    const QMargins frame(4, 30, 4, 4);
    const WindowPlace place = PlaceWindow(available, QSize(1352, 825), frame, 15);
    QCOMPARE(place.clientSize, inside);
    const QRect frameRect(place.framePos, inside.grownBy(frame));
    QVERIFY(available.contains(frameRect));
    if (!shrinks) // centred
        QVERIFY((frameRect.center() - available.center()).manhattanLength() <= 2);
    QCOMPARE(place.minimumSize, shrinks ? QSize(0, 0) : QSize(1352, 825));
}

// On a screen too small for it (the offscreen platform's is 800 x 600) the window fits the
// screen, its client area keeps its size and scrolls, and the keyboard's focus scrolls to
// the control it reaches.
void MainWindowTest::clientAreaScrollsOnASmallScreen() {
    StartedForm form;
    QVERIFY(form.ok());
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY(screen.width() < 1352 || screen.height() < 825);
    QVERIFY(form->frameGeometry().top() >= screen.top());
    QVERIFY(form->height() <= screen.height());
    QCOMPARE(form->Client()->size(), QSize(1352, 825));
    auto* scroller = Find<QScrollArea>(*static_cast<QObject*>(form.form.get()), "ClientScroller");
    QCOMPARE(scroller->widget(), form->Client());
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);

    // Tab from AutoPlayBtn, at the foot of the panel, to the Verbose box just below it.
    auto* verbose = Find<QWidget>(*form, "Verbose");
    Find<QWidget>(*form, "AutoPlayBtn")->setFocus();
    scroller->verticalScrollBar()->setValue(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), verbose);
    const QRect seen(verbose->mapTo(scroller->viewport(), QPoint(0, 0)), verbose->size());
    QVERIFY(scroller->viewport()->rect().contains(seen));
}

// Each text box, the board and the chart carry a name of their own for a screen reader.
void MainWindowTest::accessibleNames() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    QStringList names;
    const char* controls[] = {"Intro", "Memo1", "Memo2", "Memo3", "Memo5",
                              "StringGrid1", "LearningChart", "MatchboxView", "GameCount"};
    for (const char* name : controls) {
        const QString spoken = Find<QWidget>(form, name)->accessibleName();
        QVERIFY2(!spoken.isEmpty(), name);
        names << spoken;
    }
    QCOMPARE(Find<QWidget>(form, "Memo1")->accessibleName(), QString("Box listing"));
    QCOMPARE(Find<QWidget>(form, "StringGrid1")->accessibleName(), QString("Board"));
    names.removeDuplicates();
    QCOMPARE(names.size(), int(std::size(controls)));
}

// A real message box, answered by a timer: its title is the window's caption, not the
// program's name, also while the title names an opened machine file.
void MainWindowTest::messageBoxesCarryTheWindowsTitle() {
    QTemporaryDir folder;
    TForm1 form(folder.path());
    form.setWindowTitle("Beadlore V2.0 - trained.beadlore");
    QString title, text;
    QTimer::singleShot(0, &form, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) text = label->text();
            box->close();
        }
    });
    form.ShowMessage("Dupe in playkey: 15~~~~~~~");
    QCOMPARE(title, QString("Beadlore V2.0"));
    QCOMPARE(text, QString("Dupe in playkey: 15~~~~~~~"));
}

void MainWindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("atLeast"); // labels may be wider: their fonts are
    const QString client = "Client";
    QTest::newRow("Label3") << "Label3" << client << QRect(160, 8, 409, 20) << true;
    QTest::newRow("Label1") << "Label1" << client << QRect(600, 0, 63, 13) << true;
    QTest::newRow("Label6") << "Label6" << client << QRect(168, 48, 360, 16) << true;
    QTest::newRow("ResultLbl") << "ResultLbl" << client << QRect(16, 144, 81, 16) << true;
    QTest::newRow("Intro") << "Intro" << client << QRect(160, 8, 433, 577) << false;
    QTest::newRow("Panel1") << "Panel1" << client << QRect(0, 280, 161, 265) << false;
    QTest::newRow("Label2") << "Label2"
                            << "Panel1" << QRect(8, 176, 11, 18) << true;
    QTest::newRow("AutoGrp") << "AutoGrp"
                             << "Panel1" << QRect(0, 8, 161, 153) << false;
    QTest::newRow("GameCount") << "GameCount"
                               << "Panel1" << QRect(24, 176, 73, 30) << false;
    QTest::newRow("AutoPlayBtn") << "AutoPlayBtn"
                                 << "Panel1" << QRect(12, 214, 141, 25) << false;
    QTest::newRow("Verbose") << "Verbose"
                             << "Panel1" << QRect(32, 240, 97, 17) << false;
    QTest::newRow("Memo1") << "Memo1" << client << QRect(160, 64, 433, 521) << false;
    QTest::newRow("StringGrid1") << "StringGrid1" << client << QRect(16, 16, 129, 129) << false;
    QTest::newRow("IntroBtn") << "IntroBtn" << client << QRect(8, 544, 129, 33) << false;
    QTest::newRow("Memo2") << "Memo2" << client << QRect(600, 16, 353, 137) << false;
    QTest::newRow("AdvancedBtn") << "AdvancedBtn" << client << QRect(8, 592, 129, 25) << false;
    QTest::newRow("StaticText1") << "StaticText1" << client << QRect(0, 805, 1352, 20) << false;
    QTest::newRow("ResetWeightsBtn")
        << "ResetWeightsBtn" << client << QRect(88, 232, 57, 41) << false;
    QTest::newRow("StartBtn") << "StartBtn" << client << QRect(8, 168, 137, 41) << false;
    QTest::newRow("ResetBtn") << "ResetBtn" << client << QRect(8, 232, 65, 41) << false;
    QTest::newRow("DebugPanel") << "DebugPanel" << client << QRect(600, 160, 377, 425) << false;
    QTest::newRow("Memo5") << "Memo5"
                           << "DebugPanel" << QRect(0, 8, 353, 105) << false;
    QTest::newRow("Memo3") << "Memo3"
                           << "DebugPanel" << QRect(1, 119, 375, 305) << false;
}

void MainWindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(bool, atLeast);
    QTemporaryDir folder;
    TestForm form(folder.path());
    const QList<QWidget*> named = form.centralWidget()->findChildren<QWidget*>(name);
    QCOMPARE(named.size(), 1);
    const QWidget* control = named.front();
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), place.topLeft());
    if (atLeast) {
        QVERIFY(control->width() >= place.width());
        QVERIFY(control->width() <= place.width() + 8);
        QCOMPARE(control->height(), place.height());
    } else {
        QCOMPARE(control->size(), place.size());
    }
}

void MainWindowTest::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label3") << "Label3"
                            << "     Matchbox grid  patterns & weights(bead counts)";
    QTest::newRow("Label1") << "Label1"
                            << "Run statistics";
    QTest::newRow("Label6") << "Label6"
                            << " #      Pattern      Starting weights        Current Weights";
    QTest::newRow("ResultLbl") << "ResultLbl"
                               << "No results yet";
    QTest::newRow("Label2") << "Label2"
                            << "N";
    QTest::newRow("AutoPlayBtn") << "AutoPlayBtn"
                                 << "AutoPlay N games";
    QTest::newRow("Verbose") << "Verbose"
                             << "Verbose";
    QTest::newRow("IntroBtn") << "IntroBtn"
                              << "Toggle Introduction";
    QTest::newRow("AdvancedBtn") << "AdvancedBtn"
                                 << "Advanced setup";
    QTest::newRow("StaticText1")
        << "StaticText1"
        << "Beadlore V2.0 - a matchbox machine that learns tic-tac-toe. Click to read about the "
           "original 1961 matchbox machine.";
    QTest::newRow("ResetWeightsBtn") << "ResetWeightsBtn"
                                     << "Reset weights";
    QTest::newRow("StartBtn") << "StartBtn"
                              << "Start  a manual game";
    QTest::newRow("ResetBtn") << "ResetBtn"
                              << "Reset run statistics";
}

void MainWindowTest::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QTemporaryDir folder;
    TestForm form(folder.path());
    const QObject* control = form.centralWidget()->findChild<QObject*>(name);
    QVERIFY(control);
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        QCOMPARE(label->textFormat(), Qt::PlainText); // "&" shows as it is
        text = label->text();
    } else {
        text = qobject_cast<const QAbstractButton*>(control)->text();
    }
    QCOMPARE(text, caption);
}

void MainWindowTest::fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("shown"); // the Debian font that stands in
    const QString sans = "MS Sans Serif", arial = "Arial", liberation = "Liberation Sans";
    QTest::newRow("Label3") << "Label3" << sans << 16 << true << liberation;
    QTest::newRow("Label1") << "Label1" << sans << 11 << false << liberation;
    QTest::newRow("Label6") << "Label6" << sans << 13 << true << liberation;
    QTest::newRow("ResultLbl") << "ResultLbl" << arial << 13 << false << liberation;
    QTest::newRow("Intro") << "Intro" << arial << 13 << false << liberation;
    QTest::newRow("Panel1") << "Panel1" << sans << 13 << false << liberation;
    QTest::newRow("Label2") << "Label2" << arial << 16 << false << liberation;
    QTest::newRow("AutoGrp") << "AutoGrp" << arial << 13 << false << liberation;
    QTest::newRow("GameCount") << "GameCount" << sans << 16 << false << liberation;
    QTest::newRow("AutoPlayBtn") << "AutoPlayBtn" << sans << 13 << true << liberation;
    QTest::newRow("Verbose") << "Verbose" << sans << 11 << false << liberation;
    QTest::newRow("Memo1") << "Memo1"
                           << "Lucida Sans Typewriter" << 11 << false << "DejaVu Sans Mono";
    QTest::newRow("StringGrid1") << "StringGrid1"
                                 << "Comic Sans MS" << 21 << true << "Comic Neue";
    QTest::newRow("IntroBtn") << "IntroBtn" << sans << 13 << false << liberation;
    QTest::newRow("Memo2") << "Memo2" << sans << 11 << false << liberation;
    QTest::newRow("AdvancedBtn") << "AdvancedBtn" << sans << 13 << false << liberation;
    QTest::newRow("StaticText1") << "StaticText1" << sans << 13 << true << liberation;
    QTest::newRow("ResetWeightsBtn") << "ResetWeightsBtn" << sans << 11 << false << liberation;
    QTest::newRow("StartBtn") << "StartBtn" << sans << 13 << true << liberation;
    QTest::newRow("ResetBtn") << "ResetBtn" << sans << 11 << false << liberation;
    QTest::newRow("Memo5") << "Memo5" << arial << 12 << false << liberation;
    QTest::newRow("Memo3") << "Memo3" << arial << 13 << false << liberation;
}

void MainWindowTest::fonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    TestForm form(folder.path());
    const QWidget* control = Find<QWidget>(form, name.toLatin1().constData());
    const QFont font = control->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(QFontInfo(font).family(), shown);
}

void MainWindowTest::colours() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    const auto colour = [&form](const char* name, QPalette::ColorRole role) {
        return Find<QWidget>(form, name)->palette().color(role);
    };
    QCOMPARE(colour("Label3", QPalette::Window), QColor(Qt::white));
    QCOMPARE(colour("Label3", QPalette::WindowText), QColor(0x80, 0, 0));
    QVERIFY(Find<QWidget>(form, "Label3")->autoFillBackground());
    QCOMPARE(colour("Intro", QPalette::Base), QColor(0xFF, 0xFF, 0xDD));
    QCOMPARE(colour("Memo5", QPalette::Base), QColor(0xFF, 0xFF, 0xDD));
    QCOMPARE(colour("Panel1", QPalette::Window), QColor(0xAE, 0xAE, 0xFF));
    QCOMPARE(colour("AutoGrp", QPalette::Window), QColor(0xAE, 0xAE, 0xFF));
    QCOMPARE(colour("GameCount", QPalette::Base), QColor(0xAE, 0xAE, 0xFF));
    QCOMPARE(colour("Memo1", QPalette::Base), QColor(Qt::white));
    QCOMPARE(colour("StaticText1", QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(Find<QWidget>(form, "StaticText1")->autoFillBackground());
}

void MainWindowTest::controlSettings() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    const auto* memo1 = Find<QPlainTextEdit>(form, "Memo1");
    QCOMPARE(memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo1->document()->blockCount(), 5); // five empty lines until start-up
    QVERIFY(!memo1->isReadOnly());

    const auto* memo3 = Find<QPlainTextEdit>(form, "Memo3");
    QCOMPARE(memo3->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo3->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!memo3->isReadOnly());

    const auto* grid = Grid(form);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 3);
    QVERIFY(!grid->horizontalHeader()->isVisibleTo(grid));
    QVERIFY(!grid->verticalHeader()->isVisibleTo(grid));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(grid->columnWidth(i), 40);
        QCOMPARE(grid->rowHeight(i), 40);
    }
    QCOMPARE(GridTexts(form), QString("||||||||")); // all cells empty

    const auto* gameCount = Find<QSpinBox>(form, "GameCount");
    QCOMPARE(gameCount->value(), 20);
    QCOMPARE(gameCount->minimum(), 1);
    QCOMPARE(gameCount->maximum(), 10000);
    QVERIFY(!Find<QCheckBox>(form, "Verbose")->isChecked());

    const auto* group = Find<QGroupBox>(form, "AutoGrp");
    QCOMPARE(group->title(), QString("AutoPlay oppoent IQ"));
    QCOMPARE(group->toolTip(), QString("\"Smat: randomly fills corners, then center, then edges "));
    QStringList items;
    for (const QRadioButton* item : group->findChildren<QRadioButton*>()) items << item->text();
    QCOMPARE(items, QStringList({"1) Random move", "2) \"Smart\" random", "3) Stop \"X\" win",
                                 "4) Finish \"O\" win", "5) Try all (4,3,2,1)"}));
    QVERIFY(group->findChildren<QRadioButton*>().front()->isChecked());
    QCOMPARE(form.OpponentLevel(), 0);
    QCOMPARE(form.GameCount(), 20);
    QVERIFY(!form.Verbose());

    QCOMPARE(Find<QWidget>(form, "StaticText1")->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(Find<QLabel>(form, "StaticText1")->font().underline());
    QCOMPARE(Find<QLabel>(form, "StaticText1")->alignment(), Qt::AlignCenter);
    QCOMPARE(Find<QWidget>(form, "DebugPanel")->minimumWidth(), 377);
    QCOMPARE(Lines(form, "Memo3"),
             QStringList({"Information about the last 100 games played by \"AutoPlay\" ",
                          "button clicks will display here."}));
}

void MainWindowTest::proseBoxes() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    const QStringList intro = Lines(form, "Intro");
    QVERIFY2(intro.size() >= 38 && intro.size() <= 48, qPrintable(QString::number(intro.size())));
    for (const QString& line : intro) QVERIFY(line.size() <= 50); // short lines
    const QString text = intro.join(' ');
    for (const char* says : {"trial and error",
                             "MENACE",
                             "300 matchboxes",
                             "different colour",
                             "free cell",
                             "first move",
                             "at random",
                             "rewarded",
                             "punished",
                             "Advanced setup",
                             "by hand",
                             "AutoPlay",
                             "few thousand",
                             "first 50",
                             "next 50",
                             "five opponent strategies",
                             "block the cell where X would win",
                             "complete a line of O",
                             "4, 3, 2 and 1",
                             "last 100 games",
                             "playback",
                             "starting bead counts"})
        QVERIFY2(text.contains(QLatin1String(says)), says);
    QVERIFY(!text.contains("Michie"));

    const QStringList note = Lines(form, "Memo5");
    QCOMPARE(note.size(), 6);
    const QString noteText = note.join(' ');
    for (const char* says : {"thousand", "304 standard boards", "rotating and flipping",
                             "game history", "transform", "matchbox"})
        QVERIFY2(noteText.contains(QLatin1String(says)), says);
}

void MainWindowTest::dialogExistsHidden() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    auto* dialog = form.findChild<TBeadsDlg*>("BeadsDlg");
    QVERIFY(dialog);
    QCOMPARE(dialog, &form.BeadsDlg());
    QVERIFY(dialog->isHidden());
    form.show();
    QVERIFY(QTest::qWaitFor([&form] { return form.StartupDone(); }, 30000));
    QVERIFY(dialog->isHidden());
}

void MainWindowTest::defaultCatalogFolder() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!QFileInfo(executableFolder).isWritable()) QSKIP("the test's folder is not writable");
    QCOMPARE(TForm1::DefaultCatalogFolder(), executableFolder);
}

void MainWindowTest::startupState() {
    StartedForm form;
    QVERIFY(form.ok());
    QCOMPARE(GridTexts(*form), QString("1|2|3|4|5|6|7|8|9"));
    const QWidget* intro = Find<QWidget>(*form, "Intro");
    QVERIFY(intro->isVisible());
    const QObjectList stack = form->centralWidget()->children();
    for (const char* covered : {"Memo1", "Label3", "Label6"}) {
        const QWidget* below = Find<QWidget>(*form, covered);
        QVERIFY(stack.indexOf(intro) > stack.indexOf(below));
        QVERIFY(intro->geometry().contains(below->geometry()));
    }
    QCOMPARE(Find<QLabel>(*form, "ResultLbl")->text(), QString("No results yet"));
    QCOMPARE(Lines(*form, "Memo3"),
             QStringList({"Information about the last 100 games played by \"AutoPlay\" ",
                          "button clicks will display here."}));
    QCOMPARE(Lines(*form, "Memo2"), ReportLines);

    const auto* memo1 = Find<QPlainTextEdit>(*form, "Memo1");
    QCOMPARE(memo1->document()->blockCount(), 304);
    const QStringList listing = Lines(memo1);
    QCOMPARE(listing.front(), EmptyBoardLine);
    QCOMPARE(listing.at(1), QString("#  1: ~O~~X~~~~ (3,0,3,3,0,3,3,3,3) (3,0,3,3,0,3,3,3,3)"));
    QVERIFY(listing.back().startsWith("#303: XXOXOO~~~ (0,0,0,0,0,0,1,1,1)"));
    QCOMPARE(memo1->textCursor().position(), 0);
    QCOMPARE(memo1->verticalScrollBar()->value(), 0);

    const auto* introBox = Find<QPlainTextEdit>(*form, "Intro");
    QCOMPARE(introBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QStringList paragraphs = Lines(introBox);
    QVERIFY(paragraphs.size() < 25); // re-flowed: one line per paragraph, empty lines between
    QVERIFY(paragraphs.at(1).isEmpty());

    const QTableWidget* grid = Grid(*form);
    const int border = 2 * grid->frameWidth();
    QCOMPARE(grid->geometry(), QRect(16, 16, 120 + border, 120 + border));

    QCOMPARE(form->game.MoveNbr, 1);
    QCOMPARE(form->game.BoxCount, 0);
    QVERIFY(!form->game.GameOver);
    QVERIFY(form->game.PlayKey.empty());
    QCOMPARE(form->game.Positions.Count(), 304);
    QCOMPARE(form->game.BeadSettings, DefaultBeadSettings());
    QVERIFY(form->messages.empty());
    QCOMPARE(form->beeps, 0);
}

void MainWindowTest::startupWritesTheCatalogFiles() {
    StartedForm form;
    QVERIFY(form.ok());
    const QByteArray catalog = FileBytes(form.folder.filePath("Positions.str"));
    QCOMPARE(catalog.size(), 304 * 11);
    QVERIFY(catalog.startsWith("~~~~~~~~~\r\n"));
    QCOMPARE(FileBytes(form.folder.filePath("Positionssorted.str")), catalog);
}

void MainWindowTest::startupReadsAnExistingCatalog() {
    QByteArray generated;
    {
        StartedForm first;
        QVERIFY(first.ok());
        generated = FileBytes(first.folder.filePath("Positions.str"));
    }
    QList<QByteArray> lines = generated.split('\n');
    lines.removeLast(); // after the last line end
    std::reverse(lines.begin(), lines.end());
    const QByteArray reversed = lines.join('\n') + '\n';

    QTemporaryDir folder;
    QVERIFY(WriteFile(folder.filePath("Positions.str"), reversed));
    TestForm form(folder.path());
    form.show();
    QVERIFY(QTest::qWaitFor([&form] { return form.StartupDone(); }, 30000));
    QVERIFY(form.messages.empty());
    QCOMPARE(FileBytes(folder.filePath("Positions.str")), reversed);
    QCOMPARE(FileBytes(folder.filePath("Positionssorted.str")), generated);
    QCOMPARE(Lines(form, "Memo2"), ReportLines);
    QCOMPARE(Lines(form, "Memo1").front(), EmptyBoardLine);
}

void MainWindowTest::startupShowsFileErrorsAndGoesOn() {
    QTemporaryDir folder;
    const QString missing = folder.filePath("no/such/folder");
    TestForm form(missing);
    form.show();
    QVERIFY(QTest::qWaitFor([&form] { return form.StartupDone(); }, 30000));
    QVERIFY(!form.messages.empty());
    QVERIFY(QString::fromStdString(form.messages.front()).contains("Positions.str"));
    QCOMPARE(Lines(form, "Memo2"), ReportLines); // the rest of start-up ran
    QCOMPARE(Find<QPlainTextEdit>(form, "Memo1")->document()->blockCount(), 304);
}

// Files that once blocked the window for good, ate its memory, or let a game fail half-way:
// one message, the generated catalog, the file as it was, and a game that can be played.
void MainWindowTest::brokenCatalogGivesOneMessageAndTheGamesGoOn_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // a part of the one message
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "not a regular file";
    QTest::newRow("cut to 100 lines") << "cut"
                                      << "lacks 204 of the 304 positions";
}

void MainWindowTest::brokenCatalogGivesOneMessageAndTheGamesGoOn() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString file = folder.filePath("Positions.str");
    const std::filesystem::path path = file.toStdString();
    if (kind == "fifo") QCOMPARE(mkfifo(path.c_str(), 0600), 0);
    if (kind == "zero") std::filesystem::create_symlink("/dev/zero", path);
    if (kind == "cut") {
        StartedForm first;
        QVERIFY(first.ok());
        QVERIFY(WriteFile(file, FileBytes(first.folder.filePath("Positions.str")).left(100 * 11)));
    }
    const auto before = std::filesystem::symlink_status(path).type();
    const QByteArray bytes = kind == "cut" ? FileBytes(file) : QByteArray();

    TestForm form(folder.path());
    form.show();
    QVERIFY(QTest::qWaitFor([&form] { return form.StartupDone(); }, 30000));
    QCOMPARE(form.messages.size(), size_t(1));
    QVERIFY2(QString::fromStdString(form.messages.front()).contains(message),
             form.messages.front().c_str());
    QCOMPARE(Find<QPlainTextEdit>(form, "Memo1")->document()->blockCount(), 304);
    QCOMPARE(std::filesystem::symlink_status(path).type(), before);
    if (kind == "cut") QCOMPARE(FileBytes(file), bytes);

    ClickButton(form, "StartBtn");
    QCOMPARE(std::count(form.game.Board.begin(), form.game.Board.end(), 'X'), 1L);
    QCOMPARE(form.messages.size(), size_t(1));
}

// Clicks made before start-up has finished are dropped, not handled once it has: no game
// starts behind the user's back.
void MainWindowTest::inputDuringStartupIsDropped() {
    QTemporaryDir folder;
    TestForm form(folder.path());
    form.show();
    auto* start = Find<QAbstractButton>(form, "StartBtn");
    QSignalSpy starts(start, &QAbstractButton::clicked);
    QueueClick(start);
    QVERIFY(QTest::qWaitFor([&form] { return form.StartupDone(); }, 30000));
    QCoreApplication::processEvents();
    QCOMPARE(starts.count(), 0);
    QVERIFY(form.game.PlayKey.empty());
    QCOMPARE(GridTexts(form), QString("1|2|3|4|5|6|7|8|9"));

    ClickButton(form, "StartBtn"); // and once it has, a click counts
    QCOMPARE(starts.count(), 1);
}

void MainWindowTest::secondActivationAddsNothing() {
    StartedForm form;
    QVERIFY(form.ok());
    QVERIFY(QFile::remove(form.folder.filePath("Positionssorted.str")));

    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.form.get(), &deactivate);
    QApplication::sendEvent(form.form.get(), &activate);
    form->showMinimized();
    QCoreApplication::processEvents();
    form->showNormal();
    QCoreApplication::processEvents();
    ClickButton(*form, "AdvancedBtn"); // a dialog closed: answered as Cancel
    form->ShowMessage("a message box closed");
    TBeadsDlg& dialog = form->BeadsDlg(); // a real window shown and closed over the main one
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.reject();
    form->activateWindow();
    QTest::qWait(50);

    QCOMPARE(Lines(*form, "Memo2"), ReportLines);
    QCOMPARE(Find<QPlainTextEdit>(*form, "Memo1")->document()->blockCount(), 304);
    QVERIFY(!QFile::exists(form.folder.filePath("Positionssorted.str")));
    QCOMPARE(GridTexts(*form), QString("1|2|3|4|5|6|7|8|9"));
    QVERIFY(Find<QWidget>(*form, "Intro")->isVisible());
}

void MainWindowTest::focusStartsOnResetBtnAndFollowsTheTabOrder() {
    StartedForm form;
    QVERIFY(form.ok());
    QVERIFY(QTest::qWaitForWindowActive(form.form.get()));
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*form, "ResetBtn"));

    const QStringList expected = {
        "ResetBtn",    "StartBtn",       "ResetWeightsBtn", "Memo3",       "Memo5",
        "IntroBtn",    "Intro",          "AdvancedBtn",     "Memo2",       "StringGrid1",
        "Memo1",       "AutoGrpItem0",   "GameCount",       "AutoPlayBtn", "Verbose",
        "Opponent",    "Watch",          "SaveMachineBtn",  "OpenMachineBtn", "ResetBtn"};
    QStringList order;
    for (int i = 0; i < 40 && order.size() < expected.size(); ++i) {
        const QString name = QApplication::focusWidget()->objectName();
        // Tab skips the unticked items of the radio group as it does all other non-stops.
        if (order.isEmpty() || order.back() != name) order << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList named;
    for (const QString& name : order)
        if (!name.startsWith("AutoGrpItem") || name == "AutoGrpItem0") named << name;
    QCOMPARE(named, expected);
}

void MainWindowTest::toggleIntroductionTwice() {
    StartedForm form;
    QVERIFY(form.ok());
    const QWidget* intro = Find<QWidget>(*form, "Intro");
    ClickButton(*form, "IntroBtn");
    QVERIFY(!intro->isVisible());
    QCOMPARE(GridTexts(*form), QString(" | | | | | | | | "));
    ClickButton(*form, "IntroBtn");
    QVERIFY(intro->isVisible());
    QCOMPARE(GridTexts(*form), QString("1|2|3|4|5|6|7|8|9"));
    QCOMPARE(form->game.MoveNbr, 1); // the game state is not touched
}

void MainWindowTest::creditsClickOpensTheLink() {
    StartedForm form;
    QVERIFY(form.ok());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "openUrl");
    QTest::mouseClick(Find<QWidget>(*form, "StaticText1"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.urls, QList<QUrl>({QUrl("https://en.wikipedia.org/wiki/"
                                             "Matchbox_Educable_Noughts_and_Crosses_Engine")}));
}

void MainWindowTest::advancedOkWithoutChangesRebuilds() {
    StartedForm form;
    QVERIFY(form.ok());
    MatchBox& box = *form->game.Positions[0].Box;
    box.Beads = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    box.Chosen = 5;
    Find<QPlainTextEdit>(*form, "Memo1")->setPlainText("scrambled");
    form->answerDialog = [](QDialog&) { return int(QDialog::Accepted); };
    ClickButton(*form, "AdvancedBtn");
    QCOMPARE(box.Beads, box.StartBeads);
    QCOMPARE(box.Chosen, uint8_t{0});
    const auto* memo1 = Find<QPlainTextEdit>(*form, "Memo1");
    QCOMPARE(memo1->document()->blockCount(), 304);
    QCOMPARE(Lines(memo1).front(), EmptyBoardLine);
    QCOMPARE(form->game.BeadSettings, DefaultBeadSettings());
}

void MainWindowTest::advancedOkWithChanges() {
    StartedForm form;
    QVERIFY(form.ok());
    form->answerDialog = [](QDialog& dialog) {
        Find<QSpinBox>(dialog, "Init1")->setValue(7);
        Find<QSpinBox>(dialog, "Init7")->setValue(5);
        Find<QSpinBox>(dialog, "RewAdd")->setValue(3);
        return int(QDialog::Accepted);
    };
    ClickButton(*form, "AdvancedBtn");
    BeadParameters expected = DefaultBeadSettings();
    expected[0] = 7;
    expected[3] = 5;
    expected[4] = 3;
    QCOMPARE(form->game.BeadSettings, expected);
    QCOMPARE(Lines(*form, "Memo1").front(),
             QString("#  0: ~~~~~~~~~ (7,7,7,7,7,7,7,7,7) (7,7,7,7,7,7,7,7,7)"));
    QVERIFY(Lines(*form, "Memo1").back().startsWith("#303: XXOXOO~~~ (0,0,0,0,0,0,5,5,5)"));
}

void MainWindowTest::advancedCancelAfterEditsRestores() {
    StartedForm form;
    QVERIFY(form.ok());
    MatchBox& box = *form->game.Positions[0].Box;
    box.Beads[4] = 11; // something learned, which Cancel must keep
    const QStringList listing = Lines(*form, "Memo1");
    form->answerDialog = [](QDialog& dialog) {
        Find<QSpinBox>(dialog, "Init1")->setValue(9);
        Find<QSpinBox>(dialog, "LossSub")->setValue(-3);
        Find<QSpinBox>(dialog, "LastWinBonus")->setValue(100);
        return int(QDialog::Rejected);
    };
    ClickButton(*form, "AdvancedBtn");
    QCOMPARE(form->game.BeadSettings, DefaultBeadSettings());
    QCOMPARE(box.Beads[4], 11);
    QCOMPARE(Lines(*form, "Memo1"), listing);
    const BeadValues shown = form->BeadsDlg().Values();
    QCOMPARE(shown.Init1, 4);
    QCOMPARE(shown.LossSub, 1);
    QCOMPARE(shown.LastWinBonus, 0);
    QCOMPARE(ReadBeadSettings(shown), DefaultBeadSettings());
}

void MainWindowTest::advancedNegativeLossSub() {
    StartedForm form;
    QVERIFY(form.ok());
    form->answerDialog = [](QDialog& dialog) {
        Find<QSpinBox>(dialog, "LossSub")->setValue(-4);
        Find<QSpinBox>(dialog, "LastLossBonus")->setValue(10000);
        return int(QDialog::Accepted);
    };
    ClickButton(*form, "AdvancedBtn");
    QCOMPARE(form->game.BeadSettings[6], 4);
    QCOMPARE(form->game.BeadSettings[7], -10000);
    form->answerDialog = [](QDialog&) { return int(QDialog::Rejected); };
    ClickButton(*form, "AdvancedBtn"); // the dialog keeps showing the settings in force
    QCOMPARE(form->BeadsDlg().Values().LossSub, -4);
    QCOMPARE(form->BeadsDlg().Values().LastLossBonus, 10000);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
