// The bead settings dialog "Beads setup per box".
#include "UBeadsDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "Controls.h"

#include <algorithm>
#include <iterator>

namespace {

const QString Note = QStringLiteral("The default values are those of\n"
                                    "the original matchbox machine.\n"
                                    "Better results came from a large\n"
                                    "bonus or penalty (say 100 beads)\n"
                                    "for the move that wins or loses.\n"
                                    "A box never holds fewer than\n"
                                    "zero beads of any colour.");

constexpr int SpinWidth = 41;
constexpr int SpinHeight = 22;
constexpr int Gap = 4; // between a widened box and the control on its right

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

} // namespace

TBeadsDlg::TBeadsDlg(QWidget* parent) : QDialog(parent) {
    InstallFontSubstitutions();
    setWindowTitle(QStringLiteral("Beads setup per box"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(584, 296);
    BuildControls();
    SetValues(BeadValues{});
    SetTabOrder();
}

QLabel* TBeadsDlg::AddLabel(const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* TBeadsDlg::AddWrappedLabel(const QString& text, int left, int top, int width, int height) {
    QLabel* label = AddLabel(text, left, top);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(left, top, width, height);
    FitWrappedLabel(label);
    return label;
}

ClampSpinBox* TBeadsDlg::AddSpinBox(const char* name, int left, int top, int minimum, int maximum) {
    auto* box = new ClampSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setGeometry(left, top, SpinWidth, SpinHeight);
    return box;
}

void TBeadsDlg::BuildControls() {
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 545, 233);

    AddLabel(QStringLiteral("Initial Beads"), 24, 16);
    AddLabel(QStringLiteral("Move #"), 32, 56);
    AddLabel(QStringLiteral("Initial"), 88, 56);
    const QFont bold = PixelFont(QStringLiteral("MS Sans Serif"), 13, true);
    const char* const moves[] = {"1", "3", "5", "7"};
    for (int i = 0; i < 4; ++i) {
        QLabel* label = AddLabel(QLatin1String(moves[i]), 64, 80 + 24 * i);
        label->setFont(bold);
        label->adjustSize();
    }
    Init1 = AddSpinBox("Init1", 88, 74, 1, 40);
    Init3 = AddSpinBox("Init3", 88, 98, 1, 40);
    Init5 = AddSpinBox("Init5", 88, 122, 1, 40);
    Init7 = AddSpinBox("Init7", 88, 146, 1, 40);

    AddWrappedLabel(QStringLiteral("Win Reward Add # beads"), 208, 40, 65, 25);
    RewAdd = AddSpinBox("RewAdd", 280, 42, 1, 10);
    AddWrappedLabel(QStringLiteral("Loss \"Punishment\" Subtract # beads"), 184, 76, 97, 25);
    LossSub = AddSpinBox("LossSub", 280, 78, -LossSubLimit, LossSubLimit);
    LossSub->SetMaxTextLength(10);
    LossSub->SetBlankValue(0);
    AddWrappedLabel(QStringLiteral("Tie game reward Add # beads"), 192, 112, 81, 25);
    TieAdd = AddSpinBox("TieAdd", 280, 114, 1, 10);
    AddWrappedLabel(QStringLiteral("Last move win  bonus"), 200, 148, 73, 33);
    LastWinBonus = AddSpinBox("LastWinBonus", 280, 149, 0, 10000);
    AddWrappedLabel(QStringLiteral("Last move loss \"bonus\""), 200, 184, 73, 25);
    LastLossBonus = AddSpinBox("LastLossBonus", 280, 185, 0, 10000);

    Memo1 = new QPlainTextEdit(Note, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(352, 32, 185, 185);
    Memo1->setTabChangesFocus(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(79, 252, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Esc and the window's close box reject the dialog as Cancel does.
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(199, 252, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    for (ClampSpinBox* box :
         {Init1, Init3, Init5, Init7, RewAdd, LossSub, TieAdd, LastWinBonus, LastLossBonus})
        FitSpinBox(box, RightLimit(box, bevel));

    // What a screen reader says for each box, as the labels beside them read.
    const std::pair<QWidget*, const char*> names[] = {{Init1, "Initial beads, move 1"},
                                                      {Init3, "Initial beads, move 3"},
                                                      {Init5, "Initial beads, move 5"},
                                                      {Init7, "Initial beads, move 7"},
                                                      {RewAdd, "Win reward"},
                                                      {LossSub, "Loss punishment"},
                                                      {TieAdd, "Tie game reward"},
                                                      {LastWinBonus, "Last move win bonus"},
                                                      {LastLossBonus, "Last move loss bonus"},
                                                      {Memo1, "Note"}};
    for (const auto& [widget, name] : names) widget->setAccessibleName(QLatin1String(name));
}

void TBeadsDlg::SetTabOrder() {
    QWidget* const order[] = {OKBtn,  CancelBtn,    Init1,         Init3,   Init5,  Init7,
                              RewAdd, LastWinBonus, LastLossBonus, LossSub, TieAdd, Memo1};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

BeadValues TBeadsDlg::Values() const {
    BeadValues values;
    values.Init1 = Init1->Value();
    values.Init3 = Init3->Value();
    values.Init5 = Init5->Value();
    values.Init7 = Init7->Value();
    values.RewAdd = RewAdd->Value();
    values.LastWinBonus = LastWinBonus->Value();
    values.LastLossBonus = LastLossBonus->Value();
    values.LossSub = LossSub->Value();
    values.TieAdd = TieAdd->Value();
    return values;
}

void TBeadsDlg::SetValues(const BeadValues& values) {
    Init1->setValue(values.Init1);
    Init3->setValue(values.Init3);
    Init5->setValue(values.Init5);
    Init7->setValue(values.Init7);
    RewAdd->setValue(values.RewAdd);
    LastWinBonus->setValue(values.LastWinBonus);
    LastLossBonus->setValue(values.LastLossBonus);
    LossSub->setValue(values.LossSub);
    TieAdd->setValue(values.TieAdd);
}

void TBeadsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    OKBtn->setFocus(Qt::TabFocusReason);
}
