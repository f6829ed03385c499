// The bead settings dialog: what its layout must keep (names, places inside the dialog and the
// frame, no overlaps, captions beside their boxes), the boxes' bounds, clamping, the keyboard,
// and its one typed value. The pixels are make screenshot's.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <limits>

#include "MachineFile.h"
#include "TestForm.h"
#include "UBeadsDlg.h"

namespace {

QSpinBox* Spin(const TBeadsDlg& dialog, const char* name) {
    return Find<QSpinBox>(dialog, name);
}

// The controls the dialog is made of: its own children (a spin box's editor is the box's).
QList<QWidget*> Controls(const TBeadsDlg& dialog) {
    return dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QLabel* LabelWithText(const TBeadsDlg& dialog, const QString& text) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// Whether the label shows its whole caption in the place it has.
bool ShowsWholeText(const QLabel* label) {
    if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
    return label->sizeHint().width() <= label->width() &&
           label->sizeHint().height() <= label->height();
}

// Replaces the box's text by typing, as a user would.
void Type(QSpinBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    if (!text.isEmpty()) QTest::keyClicks(box, text);
}

// Ends the edit the way leaving the box does.
void Leave(QSpinBox* box) {
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

class BeadsDlgTest : public QObject {
    Q_OBJECT
private slots:
    void window();
    void shownCentredOnTheScreen();
    void controlsAreNamedOnceAndLieInTheDialog();
    void settingsLieInTheFrameAndTheButtonsBelowIt();
    void noControlsOverlap();
    void captionsStandBesideTheirBoxesAndShowWhole_data();
    void captionsStandBesideTheirBoxesAndShowWhole();
    void headingsStandAboveTheirColumns();
    void typedValuesClampToTheBounds_data();
    void typedValuesClampToTheBounds();
    void steppedValuesClamp();
    void textThatIsNoNumber();
    void keystrokesThatMakeNoNumberAreRefused_data();
    void keystrokesThatMakeNoNumberAreRefused();
    void boxesShowTheirWholeValue_data();
    void boxesShowTheirWholeValue();
    void accessibleNames();
    void lossSubTakesNegativesAndTenCharacters();
    void valuesRoundTrip();
    void keyboardOrder();
    void enterIsOkAndEscIsCancel();
    void noteSaysItsThings();

private:
    void ShowAndActivate(TBeadsDlg& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
};

// Its caption as users read it; not resizable; hidden until the window shows it.
void BeadsDlgTest::window() {
    TBeadsDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Beads setup per box"));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.isHidden());
}

// Centred as far as the window frame's width, which the dialog places by its corner.
void BeadsDlgTest::shownCentredOnTheScreen() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    const QRect screen = dialog.screen()->availableGeometry();
    QVERIFY(screen.contains(dialog.frameGeometry()));
    const QPoint offCentre = dialog.frameGeometry().center() - screen.center();
    const int frame = dialog.frameGeometry().width() - dialog.width();
    QVERIFY2(std::abs(offCentre.x()) <= frame && std::abs(offCentre.y()) <= frame,
             qPrintable(QString("%1, %2 off the centre").arg(offCentre.x()).arg(offCentre.y())));
}

void BeadsDlgTest::controlsAreNamedOnceAndLieInTheDialog() {
    TBeadsDlg dialog;
    QStringList names;
    for (const QWidget* control : Controls(dialog)) {
        const QString name = control->objectName();
        QVERIFY2(!name.isEmpty(), control->metaObject()->className());
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
        QVERIFY2(dialog.rect().contains(control->geometry()), qPrintable(name));
    }
    for (const char* name :
         {"Bevel1", "Init1", "Init3", "Init5", "Init7", "RewAdd", "LossSub", "TieAdd",
          "LastWinBonus", "LastLossBonus", "Memo1", "OKBtn", "CancelBtn"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
}

void BeadsDlgTest::settingsLieInTheFrameAndTheButtonsBelowIt() {
    TBeadsDlg dialog;
    const QRect frame = Find<QWidget>(dialog, "Bevel1")->geometry();
    for (const QWidget* control : Controls(dialog)) {
        const QString name = control->objectName();
        if (name == "Bevel1") continue;
        if (qobject_cast<const QPushButton*>(control))
            QVERIFY2(control->geometry().top() > frame.bottom(), qPrintable(name));
        else
            QVERIFY2(frame.contains(control->geometry()), qPrintable(name));
    }
}

// Only the frame holds other controls; the loss caption's right edge is placed one pixel into
// its box, and the box is drawn over it.
void BeadsDlgTest::noControlsOverlap() {
    TBeadsDlg dialog;
    const QList<QWidget*> controls = Controls(dialog);
    const QLabel* lossCaption = LabelWithText(dialog, "Loss \"Punishment\" Subtract # beads");
    QVERIFY(lossCaption);
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls[i], *b = controls[j];
            if (a->objectName() == "Bevel1") continue;
            QRect overlap = a->geometry().intersected(b->geometry());
            if (a == lossCaption && b->objectName() == "LossSub") {
                QVERIFY(overlap.width() <= 1);
                continue;
            }
            QVERIFY2(overlap.isEmpty(),
                     qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
}

void BeadsDlgTest::captionsStandBesideTheirBoxesAndShowWhole_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Init1") << "Init1"
                           << "1";
    QTest::newRow("Init3") << "Init3"
                           << "3";
    QTest::newRow("Init5") << "Init5"
                           << "5";
    QTest::newRow("Init7") << "Init7"
                           << "7";
    QTest::newRow("RewAdd") << "RewAdd"
                            << "Win Reward Add # beads";
    QTest::newRow("LossSub") << "LossSub"
                             << "Loss \"Punishment\" Subtract # beads";
    QTest::newRow("TieAdd") << "TieAdd"
                            << "Tie game reward Add # beads";
    QTest::newRow("LastWinBonus") << "LastWinBonus"
                                  << "Last move win  bonus";
    QTest::newRow("LastLossBonus") << "LastLossBonus"
                                   << "Last move loss \"bonus\"";
}

void BeadsDlgTest::captionsStandBesideTheirBoxesAndShowWhole() {
    QFETCH(QString, box);
    QFETCH(QString, caption);
    TBeadsDlg dialog;
    const QRect place = Spin(dialog, box.toLatin1().constData())->geometry();
    const QLabel* label = LabelWithText(dialog, caption);
    QVERIFY2(label, "no such caption");
    const QRect text = label->geometry();
    QVERIFY(text.right() <= place.left());     // to the box's left (at most touching it)...
    QVERIFY(place.left() - text.right() < 30); // ...and near it
    QVERIFY(text.top() < place.bottom() && text.bottom() > place.top()); // on its row
    QVERIFY(ShowsWholeText(label));
    QCOMPARE(label->font().bold(), caption.size() == 1); // the move numbers stand out
}

void BeadsDlgTest::headingsStandAboveTheirColumns() {
    TBeadsDlg dialog;
    const QRect init1 = Spin(dialog, "Init1")->geometry();
    const QRect move1 = LabelWithText(dialog, "1")->geometry();
    const struct {
        const char* text;
        QRect column;
    } headings[] = {{"Initial Beads", init1.united(move1)}, {"Move #", move1}, {"Initial", init1}};
    for (const auto& heading : headings) {
        const QLabel* label = LabelWithText(dialog, QLatin1String(heading.text));
        QVERIFY2(label, heading.text);
        QVERIFY2(ShowsWholeText(label), heading.text);
        QVERIFY2(label->geometry().bottom() < heading.column.top(), heading.text);
        QVERIFY2(label->geometry().right() >= heading.column.left() &&
                     label->geometry().left() <= heading.column.right(),
                 heading.text);
    }
}

// Typing past a bound gives the bound as soon as it is read, during the edit too.
void BeadsDlgTest::typedValuesClampToTheBounds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("Init1") << "Init1" << 1 << 40;
    QTest::newRow("Init3") << "Init3" << 1 << 40;
    QTest::newRow("Init5") << "Init5" << 1 << 40;
    QTest::newRow("Init7") << "Init7" << 1 << 40;
    QTest::newRow("RewAdd") << "RewAdd" << 1 << 10;
    QTest::newRow("TieAdd") << "TieAdd" << 1 << 10;
    QTest::newRow("LastWinBonus") << "LastWinBonus" << 0 << 10000;
    QTest::newRow("LastLossBonus") << "LastLossBonus" << 0 << 10000;
}

void BeadsDlgTest::typedValuesClampToTheBounds() {
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* box = Spin(dialog, name.toLatin1().constData());
    const BeadSettingRange* range = nullptr;
    for (const BeadSettingRange& r : BeadSettingRanges)
        if (name == QLatin1String(r.Name)) range = &r;
    QVERIFY(range);
    const struct {
        int typed, value;
    } cases[] = {{minimum - 1, minimum}, {maximum + 1, maximum},
                 {maximum * 5, maximum}, {(minimum + maximum) / 2, (minimum + maximum) / 2},
                 {minimum, minimum},     {maximum, maximum}};
    for (const auto& c : cases) {
        const QString typed = QString::number(c.typed);
        Type(box, typed);
        QCOMPARE(box->text(), typed); // the typing is taken as it is while the edit goes on
        QCOMPARE(dialog.Values().*range->Field, c.value);
        Leave(box);
        QCOMPARE(box->value(), c.value);
        QCOMPARE(box->text(), QString::number(c.value));
        QCOMPARE(dialog.Values().*range->Field, c.value);
        box->setFocus();
    }
    box->setValue(minimum);
    box->stepUp();
    QCOMPARE(box->value(), minimum + 1); // one bead a step
}

void BeadsDlgTest::steppedValuesClamp() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* init1 = Spin(dialog, "Init1");
    init1->setValue(40);
    init1->stepUp();
    QCOMPARE(init1->value(), 40);
    init1->setValue(1);
    init1->stepDown();
    QCOMPARE(init1->value(), 1);

    QSpinBox* rewAdd = Spin(dialog, "RewAdd");
    Type(rewAdd, "77");
    QTest::keyClick(rewAdd, Qt::Key_Up); // a step after an out-of-range typing ends at the bound
    QCOMPARE(rewAdd->value(), 10);
    QTest::keyClick(rewAdd, Qt::Key_Down);
    QCOMPARE(rewAdd->value(), 9);

    QSpinBox* lossSub = Spin(dialog, "LossSub");
    lossSub->setValue(0);
    lossSub->stepDown();
    QCOMPARE(lossSub->value(), -1);
    lossSub->setValue(2147483647);
    lossSub->stepUp();
    QCOMPARE(lossSub->value(), 2147483647);
    lossSub->setValue(std::numeric_limits<int>::min()); // one below the least it takes
    QCOMPARE(lossSub->value(), -2147483647);
    lossSub->stepDown();
    QCOMPARE(lossSub->value(), -2147483647);
}

void BeadsDlgTest::textThatIsNoNumber() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    Type(Spin(dialog, "Init3"), "");
    QCOMPARE(dialog.Values().Init3, 1);
    Type(Spin(dialog, "LossSub"), "-");
    QCOMPARE(dialog.Values().LossSub, 0);
    Type(Spin(dialog, "LastWinBonus"), "");
    QCOMPARE(dialog.Values().LastWinBonus, 0);
    Leave(Spin(dialog, "LastWinBonus"));
    QCOMPARE(Spin(dialog, "LastWinBonus")->text(), QString("0"));
    Type(Spin(dialog, "Init5"), "x");
    QCOMPARE(Spin(dialog, "Init5")->text(), QString()); // letters cannot be typed
    Leave(Spin(dialog, "Init5"));
    QCOMPARE(Spin(dialog, "Init5")->value(), 1);
}

void BeadsDlgTest::keystrokesThatMakeNoNumberAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");
    QTest::newRow("exponent") << "LastWinBonus"
                              << "1e3"
                              << "13" << 1;
    QTest::newRow("letter at the end") << "Init1"
                                       << "3x"
                                       << "3" << 1;
    QTest::newRow("blank inside") << "LastLossBonus"
                                  << "1 3"
                                  << "13" << 1;
    QTest::newRow("leading blank") << "RewAdd"
                                   << " 5"
                                   << "5" << 1;
    QTest::newRow("separators") << "LossSub"
                                << "-1,000.5"
                                << "-10005" << 2;
    QTest::newRow("eleventh character") << "LossSub"
                                        << "12345678901"
                                        << "1234567890" << 1;
    QTest::newRow("a number") << "LossSub"
                              << "-42"
                              << "-42" << 0;
}

// Each keystroke that would leave something other than an integer is refused, and the box
// says so (the line edit's rejection, which sounds the warning beep).
void BeadsDlgTest::keystrokesThatMakeNoNumberAreRefused() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refused);
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* box = Spin(dialog, name.toLatin1().constData());
    Type(box, QString());
    QSignalSpy rejections(box->findChild<QLineEdit*>(), &QLineEdit::inputRejected);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), text);
    QCOMPARE(rejections.count(), refused);
}

void BeadsDlgTest::boxesShowTheirWholeValue_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Init1", "Init3", "Init5", "Init7", "RewAdd", "LossSub", "TieAdd",
                             "LastWinBonus", "LastLossBonus"})
        QTest::newRow(name) << name;
}

// Every value a box can hold shows whole, in a box that keeps its place's left and top, is
// no wider than its widest value needs and covers no label nor the note.
void BeadsDlgTest::boxesShowTheirWholeValue() {
    QFETCH(QString, name);
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* box = Spin(dialog, name.toLatin1().constData());
    auto* edit = box->findChild<QLineEdit*>();
    for (const int value : {box->minimum(), box->maximum(), 1}) {
        box->setValue(value);
        edit->setCursorPosition(0);
        const int room = edit->contentsRect().width() - 4; // the line edit's side margins
        const int needed = edit->fontMetrics().horizontalAdvance(box->text());
        QVERIFY2(needed <= room,
                 qPrintable(QString("%1: %2 > %3").arg(value).arg(needed).arg(room)));
    }
    // The font is smaller only for a value that needs it.
    box->setValue(1);
    QCOMPARE(edit->font().pixelSize(), 11);

    QVERIFY(box->width() >= 41);
    QVERIFY(box->width() == 41 || box->width() <= box->sizeHint().width());
    const QRect place = box->geometry();
    QVERIFY(Find<QWidget>(dialog, "Bevel1")->geometry().contains(place));
    // The layout lets the "Loss" label end on the first column of its box; to the right of
    // that column nothing may be covered.
    const QRect widened = place.adjusted(1, 0, 0, 0);
    for (const QWidget* other :
         dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<const QLabel*>(other);
        if (label || other->objectName() == "Memo1")
            QVERIFY2(!other->geometry().intersects(widened),
                     qPrintable(label ? label->text() : other->objectName()));
    }
}

void BeadsDlgTest::accessibleNames() {
    TBeadsDlg dialog;
    QStringList names;
    for (const QSpinBox* box : dialog.findChildren<QSpinBox*>()) {
        QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
        names << box->accessibleName();
    }
    QCOMPARE(names.size(), 9);
    names.removeDuplicates();
    QCOMPARE(names.size(), 9);
    QCOMPARE(Spin(dialog, "LossSub")->accessibleName(), QString("Loss punishment"));
}

void BeadsDlgTest::lossSubTakesNegativesAndTenCharacters() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* lossSub = Spin(dialog, "LossSub");
    Type(lossSub, "-25");
    Leave(lossSub);
    QCOMPARE(dialog.Values().LossSub, -25);
    Type(lossSub, "12345678901");
    QCOMPARE(lossSub->text(), QString("1234567890"));
    Leave(lossSub);
    QCOMPARE(dialog.Values().LossSub, 1234567890);
    Type(lossSub, "-999999999");
    Leave(lossSub);
    QCOMPARE(dialog.Values().LossSub, -999999999);
    QCOMPARE(ReadBeadSettings(dialog.Values())[BeadSlot::Loss], 999999999);
}

void BeadsDlgTest::valuesRoundTrip() {
    TBeadsDlg dialog;
    QCOMPARE(ReadBeadSettings(dialog.Values()), DefaultBeadSettings());
    BeadValues values;
    values.Init1 = 40;
    values.Init3 = 1;
    values.Init5 = 7;
    values.Init7 = 9;
    values.RewAdd = 10;
    values.LastWinBonus = 100;
    values.LastLossBonus = 10000;
    values.LossSub = -2147483647;
    values.TieAdd = 3;
    dialog.SetValues(values);
    const BeadValues back = dialog.Values();
    QCOMPARE(back.Init1, 40);
    QCOMPARE(back.Init3, 1);
    QCOMPARE(back.Init5, 7);
    QCOMPARE(back.Init7, 9);
    QCOMPARE(back.RewAdd, 10);
    QCOMPARE(back.LastWinBonus, 100);
    QCOMPARE(back.LastLossBonus, 10000);
    QCOMPARE(back.LossSub, -2147483647);
    QCOMPARE(back.TieAdd, 3);
    QCOMPARE(ReadBeadSettings(back)[BeadSlot::Loss], 2147483647);
}

void BeadsDlgTest::keyboardOrder() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QStringList order;
    for (int i = 0; i < 13; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order,
             QStringList({"OKBtn", "CancelBtn", "Init1", "Init3", "Init5", "Init7", "RewAdd",
                          "LastWinBonus", "LastLossBonus", "LossSub", "TieAdd", "Memo1", "OKBtn"}));
}

void BeadsDlgTest::enterIsOkAndEscIsCancel() {
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QVERIFY(Find<QPushButton>(dialog, "OKBtn")->isDefault());
    QSpinBox* init1 = Spin(dialog, "Init1");
    init1->setFocus();
    QTest::keyClick(init1, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());

    ShowAndActivate(dialog);
    Spin(dialog, "TieAdd")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());

    ShowAndActivate(dialog);
    QTest::mouseClick(Find<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void BeadsDlgTest::noteSaysItsThings() {
    TBeadsDlg dialog;
    const QString note = Find<QPlainTextEdit>(dialog, "Memo1")->toPlainText();
    QCOMPARE(note.split('\n').size(), 7);
    QVERIFY(note.contains("original matchbox machine"));
    QVERIFY(note.contains("100 beads"));
    QVERIFY(note.contains("never"));
}

QTEST_MAIN(BeadsDlgTest)
#include "BeadsDlgTest.moc"
