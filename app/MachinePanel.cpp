// The machine panel: a framed box of rows, the file buttons at its foot with their status line
// above them.
#include "MachinePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// A row of the panel: a caption on the left, then the row's controls.
QHBoxLayout* CaptionedRow(QWidget* panel, const QString& caption, QWidget* buddy) {
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(caption, panel);
    label->setObjectName(buddy->objectName() + QStringLiteral("Caption"));
    label->setBuddy(buddy);
    label->setMinimumWidth(56);
    row->addWidget(label);
    return row;
}

} // namespace

MachinePanel::MachinePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MachinePanel")); // the window's layout table places it
    setAccessibleName(QStringLiteral("Machine panel"));
    setFrameShape(QFrame::StyledPanel);
    rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 6, 8, 6);
    // Seven rows at their own heights fill the panel's 170 pixels with 3 between them.
    rows->setSpacing(3);
    // What the batches play against and how they are shown at the top; the file buttons at
    // the foot, as a dialog's buttons are.
    AddOpponentRow();
    AddWatchRow();
    AddViewRow();
    AddSessionRow();
    AddHelpRow();
    rows->addStretch();
    AddStatusLine();
    BuildFileRow();
}

std::vector<QWidget*> MachinePanel::FocusOrder() const {
    std::vector<QWidget*> order;
    for (int i = 0; i < rows->count(); ++i) {
        const QLayout* row = rows->itemAt(i)->layout();
        for (int j = 0; row && j < row->count(); ++j)
            if (QWidget* control = row->itemAt(j)->widget();
                control && (control->focusPolicy() & Qt::TabFocus))
                order.push_back(control);
    }
    return order;
}

void MachinePanel::AddRow(QLayout* row) {
    rows->addLayout(row);
}

void MachinePanel::BuildFileRow() {
    auto* row = new QHBoxLayout();
    const auto button = [this, row](const char* name, const QString& caption, QKeyCombination key,
                                    const QString& description) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setShortcut(QKeySequence(key));
        b->setToolTip(description + QStringLiteral(" (%1)").arg(
                                        b->shortcut().toString(QKeySequence::NativeText)));
        b->setAccessibleDescription(description);
        row->addWidget(b);
        return b;
    };
    SaveMachineBtn =
        button("SaveMachineBtn", QStringLiteral("Save machine..."), Qt::CTRL | Qt::Key_S,
               QStringLiteral("Keep the machine's beads and settings in a file"));
    OpenMachineBtn =
        button("OpenMachineBtn", QStringLiteral("Open machine..."), Qt::CTRL | Qt::Key_O,
               QStringLiteral("Replace the machine by one kept in a file"));
    AddRow(row);
}

void MachinePanel::AddOpponentRow() {
    opponent = new QComboBox(this);
    opponent->setObjectName(QStringLiteral("Opponent"));
    opponent->setAccessibleName(QStringLiteral("Opponent"));
    opponent->addItems({QStringLiteral("IQ level above"), QStringLiteral("Perfect play"),
                        QStringLiteral("Matchbox machine")});
    opponent->setToolTip(QStringLiteral(
        "Whom \"AutoPlay N games\" trains the machine against: the IQ level chosen above, a "
        "player that never loses, or a second matchbox machine that learns as O. In a manual "
        "game you are the opponent."));
    QHBoxLayout* row = CaptionedRow(this, QStringLiteral("Opponent"), opponent);
    row->addWidget(opponent, 1);
    AddRow(row);
}

void MachinePanel::AddWatchRow() {
    watch = new QSlider(Qt::Horizontal, this);
    watch->setObjectName(QStringLiteral("Watch"));
    watch->setAccessibleName(QStringLiteral("Watch speed"));
    watch->setRange(0, WatchSteps);
    watch->setPageStep(1);
    watch->setTickPosition(QSlider::TicksBelow);
    watch->setToolTip(QStringLiteral(
        "How fast an autoplay batch is shown: flat out plays it unseen; slower shows every "
        "move on the board, and the statistics and the matchbox view after every game."));
    watchSpeed = new QLabel(this);
    watchSpeed->setObjectName(QStringLiteral("WatchSpeed"));
    watchSpeed->setMinimumWidth(72);
    QHBoxLayout* row = CaptionedRow(this, QStringLiteral("Watch"), watch);
    row->addWidget(watch, 1);
    row->addWidget(watchSpeed);
    AddRow(row);
    connect(watch, &QSlider::valueChanged, this, &MachinePanel::ShowWatchSpeed);
    ShowWatchSpeed();
}

void MachinePanel::AddViewRow() {
    SecondBoxBtn = new QPushButton(QStringLiteral("Second machine's box"), this);
    SecondBoxBtn->setObjectName(QStringLiteral("SecondBoxBtn"));
    SecondBoxBtn->setAutoDefault(false);
    const QString description =
        QStringLiteral("Show the second machine's box for its last O move in the matchbox view");
    SecondBoxBtn->setToolTip(description +
                             QStringLiteral("; a click on the box listing or a game of yours "
                                            "shows the first machine's boxes again."));
    SecondBoxBtn->setAccessibleDescription(description);
    QHBoxLayout* row = CaptionedRow(this, QStringLiteral("View"), SecondBoxBtn);
    row->addWidget(SecondBoxBtn, 1);
    AddRow(row);
}

void MachinePanel::AddSessionRow() {
    ReopenSessionBtn = new QPushButton(QStringLiteral("Reopen last session"), this);
    ReopenSessionBtn->setObjectName(QStringLiteral("ReopenSessionBtn"));
    ReopenSessionBtn->setAccessibleName(QStringLiteral("Reopen last session"));
    ReopenSessionBtn->setAutoDefault(false);
    const QString description =
        QStringLiteral("Open the machine as it was when the window was last closed");
    ReopenSessionBtn->setToolTip(description +
                                 QStringLiteral("; the window keeps it on closing whenever the "
                                                "machine has learned since it was opened, saved "
                                                "or made fresh."));
    ReopenSessionBtn->setAccessibleDescription(description);
    QHBoxLayout* row = CaptionedRow(this, QStringLiteral("Session"), ReopenSessionBtn);
    row->addWidget(ReopenSessionBtn, 1);
    AddRow(row);
}

void MachinePanel::AddHelpRow() {
    auto* row = new QHBoxLayout();
    const auto button = [this, row](const char* name, const QString& caption,
                                    const QString& description) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(caption);
        b->setAccessibleDescription(description);
        b->setToolTip(description);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    // F1 is the window's, not the button's: it opens the help wherever the focus is.
    HelpBtn = button("HelpBtn", QStringLiteral("Help"),
                     QStringLiteral("Open the guide to the window (F1)"));
    AboutBtn = button("AboutBtn", QStringLiteral("About Beadlore"),
                      QStringLiteral("The version, the credits and the licence"));
    AddRow(row);
}

void MachinePanel::AddStatusLine() {
    fileStatus = new QLabel(this);
    fileStatus->setObjectName(QStringLiteral("FileStatus"));
    fileStatus->setAccessibleName(QStringLiteral("Machine file status"));
    // Its room is kept while it is empty, so that the rows stay where they are when it speaks.
    fileStatus->setMinimumHeight(fontMetrics().height());
    auto* row = new QHBoxLayout();
    row->addWidget(fileStatus, 1);
    AddRow(row);
}

void MachinePanel::ShowFileStatus(const QString& text) {
    fileStatus->setText(text);
}

void MachinePanel::ShowWatchSpeed() {
    const int delay = WatchDelay();
    watchSpeed->setText(delay == 0 ? QStringLiteral("flat out")
                                   : QStringLiteral("%1 s a move").arg(delay / 1000.0, 0, 'f', 1));
}

MachinePanel::Opponent MachinePanel::OpponentChoice() const {
    return static_cast<Opponent>(opponent->currentIndex());
}

int MachinePanel::WatchDelay() const {
    return watch->value() * WatchStep;
}
