// The bead settings dialog "Beads setup per box".
#include "UBeadsDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "BeadSettings.h"
#include "Controls.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const QString Note = QStringLiteral("The default values are those of\n"
                                    "the original matchbox machine.\n"
                                    "Better results came from a large\n"
                                    "bonus or penalty (say 100 beads)\n"
                                    "for the move that wins or loses.\n"
                                    "A box never holds fewer than\n"
                                    "zero beads of any colour.");

enum class ControlKind { Bevel, Label, BoldLabel, WrappedLabel, SpinBox, Memo, Button };
using enum ControlKind;

// One control of the dialog. A label's size is its caption's (a bold label's in "MS Sans Serif"
// 13 px bold, the others' in the dialog's font); a wrapped label's place is its right edge and
// the lines it holds; a spin box takes its range from BeadSettingRanges by its name and is
// widened for its widest value. The accessible name is what a screen reader says for a box,
// as the label beside it reads.
struct DialogControl {
    ControlKind kind;
    const char* name;
    QRect place;
    const char* caption = "";
    const char* accessibleName = "";
};

constexpr int SpinWidth = 41;
constexpr int SpinHeight = 22;
constexpr QSize SpinSize{SpinWidth, SpinHeight};
constexpr int Gap = 4; // between a widened box and the control on its right

// Every control in the order it is made, which is also the order in which they overlap.
const DialogControl Controls[] = {
    {Bevel, "Bevel1", {8, 8, 545, 233}},
    {Label, "Label1", {24, 16, 0, 0}, "Initial Beads"},
    {Label, "Label2", {32, 56, 0, 0}, "Move #"},
    {Label, "Label3", {88, 56, 0, 0}, "Initial"},
    {BoldLabel, "Label4", {64, 80, 0, 0}, "1"},
    {BoldLabel, "Label5", {64, 104, 0, 0}, "3"},
    {BoldLabel, "Label6", {64, 128, 0, 0}, "5"},
    {BoldLabel, "Label7", {64, 152, 0, 0}, "7"},
    {SpinBox, "Init1", {{88, 74}, SpinSize}, "", "Initial beads, move 1"},
    {SpinBox, "Init3", {{88, 98}, SpinSize}, "", "Initial beads, move 3"},
    {SpinBox, "Init5", {{88, 122}, SpinSize}, "", "Initial beads, move 5"},
    {SpinBox, "Init7", {{88, 146}, SpinSize}, "", "Initial beads, move 7"},
    {WrappedLabel, "Label8", {208, 40, 65, 25}, "Win Reward Add # beads"},
    {SpinBox, "RewAdd", {{280, 42}, SpinSize}, "", "Win reward"},
    {WrappedLabel, "Label9", {184, 76, 97, 25}, "Loss \"Punishment\" Subtract # beads"},
    {SpinBox, "LossSub", {{280, 78}, SpinSize}, "", "Loss punishment"},
    {WrappedLabel, "Label10", {192, 112, 81, 25}, "Tie game reward Add # beads"},
    {SpinBox, "TieAdd", {{280, 114}, SpinSize}, "", "Tie game reward"},
    {WrappedLabel, "Label11", {200, 148, 73, 33}, "Last move win  bonus"},
    {SpinBox, "LastWinBonus", {{280, 149}, SpinSize}, "", "Last move win bonus"},
    {WrappedLabel, "Label12", {200, 184, 73, 25}, "Last move loss \"bonus\""},
    {SpinBox, "LastLossBonus", {{280, 185}, SpinSize}, "", "Last move loss bonus"},
    {Memo, "Memo1", {352, 32, 185, 185}, "", "Note"},
    {Button, "OKBtn", {79, 252, 75, 25}, "OK"},
    {Button, "CancelBtn", {199, 252, 75, 25}, "Cancel"},
};

const char* const TabOrder[] = {"OKBtn",         "CancelBtn", "Init1",  "Init3",
                                "Init5",         "Init7",     "RewAdd", "LastWinBonus",
                                "LastLossBonus", "LossSub",   "TieAdd", "Memo1"};

QLabel* MakeLabel(QWidget* parent, const DialogControl& control) {
    auto* label = new QLabel(QString::fromUtf8(control.caption), parent);
    label->setTextFormat(Qt::PlainText);
    if (control.kind == BoldLabel)
        label->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    label->move(control.place.topLeft());
    label->adjustSize();
    if (control.kind == WrappedLabel) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setGeometry(control.place);
        FitWrappedLabel(label);
    }
    return label;
}

// The place in BeadSettingRanges (and in BeadValues) of the box of that name.
size_t SettingIndex(const char* name) {
    const auto range =
        std::find_if(std::begin(BeadSettingRanges), std::end(BeadSettingRanges),
                     [&](const BeadSettingRange& r) { return std::strcmp(r.Name, name) == 0; });
    return static_cast<size_t>(range - std::begin(BeadSettingRanges));
}

// The x up to which a box may reach: the nearest control on its right, or the bevel's edge.
int RightLimit(const QWidget* box, const QWidget* bevel) {
    int limit = bevel->geometry().right() - Gap;
    for (const QWidget* other :
         box->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = other->geometry();
        const bool beside =
            place.top() <= box->geometry().bottom() && place.bottom() >= box->geometry().top();
        if (other != box && other != bevel && beside && place.left() > box->x())
            limit = std::min(limit, place.left() - Gap);
    }
    return limit;
}

// Widens the box, keeping its left and top, as far as its widest value needs, up to limit.
// Where that is too close, the box shrinks its font for a value that is still too wide.
void FitSpinBox(ClampSpinBox* box, int limit) {
    const int room = std::max(limit - box->x(), SpinWidth);
    box->resize(std::clamp(box->sizeHint().width(), SpinWidth, room), SpinHeight);
    if (box->sizeHint().width() > room) box->SetFontFitsText(true);
}

QWidget* MakeControl(QWidget* parent, const DialogControl& control) {
    switch (control.kind) {
    case Bevel: {
        auto* bevel = new QFrame(parent);
        bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return bevel;
    }
    case Label:
    case BoldLabel:
    case WrappedLabel:
        return MakeLabel(parent, control);
    case SpinBox: {
        auto* box = new ClampSpinBox(parent);
        const BeadSettingRange& range = BeadSettingRanges[SettingIndex(control.name)];
        box->setRange(range.Low, range.High);
        return box;
    }
    case Memo: {
        auto* memo = new QPlainTextEdit(Note, parent);
        memo->setTabChangesFocus(true);
        return memo;
    }
    case Button:
        return new QPushButton(QString::fromUtf8(control.caption), parent);
    }
    return nullptr;
}

} // namespace

TBeadsDlg::TBeadsDlg(QWidget* parent) : QDialog(parent) {
    InstallFontSubstitutions();
    setWindowTitle(QStringLiteral("Beads setup per box"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(584, 296);
    BuildControls();
    SetValues(BeadValues{});
    ChainTabOrder(this, TabOrder);
}

void TBeadsDlg::BuildControls() {
    for (const DialogControl& control : Controls) {
        QWidget* widget = MakeControl(this, control);
        widget->setObjectName(QLatin1String(control.name));
        const bool label =
            control.kind == Label || control.kind == BoldLabel || control.kind == WrappedLabel;
        if (!label) widget->setGeometry(control.place); // a label has placed itself
        if (*control.accessibleName)
            widget->setAccessibleName(QLatin1String(control.accessibleName));
        if (control.kind == SpinBox)
            boxes[SettingIndex(control.name)] = static_cast<ClampSpinBox*>(widget);
    }
    // LossSub has no bounds: any integer of at most ten characters, and 0 for a blank text.
    ClampSpinBox* lossSub = boxes[SettingIndex("LossSub")];
    lossSub->SetMaxTextLength(10);
    lossSub->SetBlankValue(0);

    OKBtn = findChild<QPushButton*>(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the window's close box reject the dialog as Cancel does.
    connect(findChild<QPushButton*>(QStringLiteral("CancelBtn")), &QPushButton::clicked, this,
            &QDialog::reject);

    // Once every control stands, so that each box knows what lies to its right.
    const QWidget* bevel = findChild<QWidget*>(QStringLiteral("Bevel1"));
    for (ClampSpinBox* box : boxes) FitSpinBox(box, RightLimit(box, bevel));
}

BeadValues TBeadsDlg::Values() const {
    BeadValues values;
    for (size_t i = 0; i < boxes.size(); ++i)
        values.*BeadSettingRanges[i].Field = boxes[i]->Value();
    return values;
}

void TBeadsDlg::SetValues(const BeadValues& values) {
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setValue(values.*BeadSettingRanges[i].Field);
}

void TBeadsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    OKBtn->setFocus(Qt::TabFocusReason);
}
