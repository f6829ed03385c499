// The bead settings dialog: layout, ranges, clamping, keyboard, and its one typed value.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "TestForm.h"
#include "UBeadsDlg.h"

namespace {

QSpinBox* Spin(const TBeadsDlg& dialog, const char* name) {
    return Find<QSpinBox>(dialog, name);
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
    void layout_data();
    void layout();
    void defaultsAndRanges_data();
    void defaultsAndRanges();
    void typedValuesClamp_data();
    void typedValuesClamp();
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

void BeadsDlgTest::window() {
    TBeadsDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Beads setup per box"));
    QCOMPARE(dialog.size(), QSize(584, 296));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(QFontInfo(dialog.font()).pixelSize(), 11);
    QVERIFY(dialog.isHidden());
}

void BeadsDlgTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 8, 545, 233);
    QTest::newRow("Init1") << "Init1" << QRect(88, 74, 41, 22);
    QTest::newRow("Init3") << "Init3" << QRect(88, 98, 41, 22);
    QTest::newRow("Init5") << "Init5" << QRect(88, 122, 41, 22);
    QTest::newRow("Init7") << "Init7" << QRect(88, 146, 41, 22);
    QTest::newRow("RewAdd") << "RewAdd" << QRect(280, 42, 41, 22);
    QTest::newRow("LossSub") << "LossSub" << QRect(280, 78, 41, 22);
    QTest::newRow("TieAdd") << "TieAdd" << QRect(280, 114, 41, 22);
    QTest::newRow("LastWinBonus") << "LastWinBonus" << QRect(280, 149, 41, 22);
    QTest::newRow("LastLossBonus") << "LastLossBonus" << QRect(280, 185, 41, 22);
    QTest::newRow("Memo1") << "Memo1" << QRect(352, 32, 185, 185);
    QTest::newRow("OKBtn") << "OKBtn" << QRect(79, 252, 75, 25);
    QTest::newRow("CancelBtn") << "CancelBtn" << QRect(199, 252, 75, 25);
}

void BeadsDlgTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    TBeadsDlg dialog;
    const QWidget* control = Find<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(control->parentWidget(), &dialog);
    if (qobject_cast<const QSpinBox*>(control)) {
        // A box may be wider, for its widest value (see boxesShowTheirWholeValue).
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->height(), place.height());
        QVERIFY(control->width() >= place.width());
    } else {
        QCOMPARE(control->geometry(), place);
    }
}

void BeadsDlgTest::defaultsAndRanges_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("Init1") << "Init1" << 4 << 1 << 40;
    QTest::newRow("Init3") << "Init3" << 3 << 1 << 40;
    QTest::newRow("Init5") << "Init5" << 2 << 1 << 40;
    QTest::newRow("Init7") << "Init7" << 1 << 1 << 40;
    QTest::newRow("RewAdd") << "RewAdd" << 2 << 1 << 10;
    QTest::newRow("LossSub") << "LossSub" << 1 << -2147483647 << 2147483647;
    QTest::newRow("TieAdd") << "TieAdd" << 1 << 1 << 10;
    QTest::newRow("LastWinBonus") << "LastWinBonus" << 0 << 0 << 10000;
    QTest::newRow("LastLossBonus") << "LastLossBonus" << 0 << 0 << 10000;
}

void BeadsDlgTest::defaultsAndRanges() {
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    TBeadsDlg dialog;
    const QSpinBox* box = Spin(dialog, name.toLatin1().constData());
    QCOMPARE(box->value(), value);
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->singleStep(), 1);
}

void BeadsDlgTest::typedValuesClamp_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("Init1 above") << "Init1"
                                 << "50" << 40;
    QTest::newRow("Init1 below") << "Init1"
                                 << "0" << 1;
    QTest::newRow("Init7 inside") << "Init7"
                                  << "17" << 17;
    QTest::newRow("RewAdd above") << "RewAdd"
                                  << "99" << 10;
    QTest::newRow("TieAdd below") << "TieAdd"
                                  << "0" << 1;
    QTest::newRow("LastWinBonus above") << "LastWinBonus"
                                        << "20000" << 10000;
    QTest::newRow("LastLossBonus negative") << "LastLossBonus"
                                            << "-5" << 0;
}

void BeadsDlgTest::typedValuesClamp() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, value);
    TBeadsDlg dialog;
    ShowAndActivate(dialog);
    QSpinBox* box = Spin(dialog, name.toLatin1().constData());
    Type(box, typed);
    QCOMPARE(box->text(), typed); // the typing is taken as it is while the edit goes on
    const BeadValues during = dialog.Values();
    Leave(box);
    QCOMPARE(box->value(), value);
    QCOMPARE(box->text(), QString::number(value));
    const BeadValues after = dialog.Values();
    const int BeadValues::*const fields[] = {&BeadValues::Init1,        &BeadValues::Init3,
                                             &BeadValues::Init5,        &BeadValues::Init7,
                                             &BeadValues::RewAdd,       &BeadValues::TieAdd,
                                             &BeadValues::LastWinBonus, &BeadValues::LastLossBonus};
    const char* const names[] = {"Init1",  "Init3",  "Init5",        "Init7",
                                 "RewAdd", "TieAdd", "LastWinBonus", "LastLossBonus"};
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (name != QLatin1String(names[i])) continue;
        QCOMPARE(during.*fields[i], value); // read in the middle of the edit: clamped too
        QCOMPARE(after.*fields[i], value);
    }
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
        QVERIFY2(needed <= room, qPrintable(QString("%1: %2 > %3").arg(value).arg(needed).arg(room)));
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
    QCOMPARE(ReadBeadSettings(dialog.Values())[6], 999999999);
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
    QCOMPARE(ReadBeadSettings(back)[6], 2147483647);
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
