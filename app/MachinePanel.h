// The machine panel at the foot of the window's right-hand column: the controls that act on
// the machine as a whole (keeping it in a file, choosing whom it trains against, how fast a
// batch is shown, the second machine's box in the matchbox view, the last session), and the
// way to the help. Each kind of control gets a row of its own in the panel's layout.
#pragma once

#include <QFrame>
#include <vector>

class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QSlider;
class QVBoxLayout;

class MachinePanel : public QFrame {
    Q_OBJECT
public:
    explicit MachinePanel(QWidget* parent = nullptr);

    // The machine file row: "Save machine..." (Ctrl+S) and "Open machine..." (Ctrl+O).
    QPushButton* SaveMachineBtn = nullptr;
    QPushButton* OpenMachineBtn = nullptr;
    // "Second machine's box": the matchbox view shows its box of the last "O" move.
    QPushButton* SecondBoxBtn = nullptr;
    // "Reopen last session": the machine the window kept when it was last closed.
    QPushButton* ReopenSessionBtn = nullptr;
    // The help row: "Help" (F1), the guide to the window, and "About Beadlore".
    QPushButton* HelpBtn = nullptr;
    QPushButton* AboutBtn = nullptr;

    // The line above the file row that says what the machine's files wait for; empty: nothing.
    void ShowFileStatus(const QString& text);

    // The panel's controls that take the keyboard's focus, row by row.
    std::vector<QWidget*> FocusOrder() const;

    // Whom an autoplay batch plays against, the items of the "Opponent" choice in order.
    enum class Opponent { IqLevel, PerfectPlay, MatchboxMachine };
    Opponent OpponentChoice() const;

    // Milliseconds a watched batch shows each move; 0 is flat out.
    int WatchDelay() const;
    static constexpr int WatchStep = 100; // milliseconds per step of the "Watch" slider
    static constexpr int WatchSteps = 10;

private:
    // Rows stack from the top; a stretch keeps the file row at the foot.
    void AddRow(QLayout* row);
    void BuildFileRow();
    void AddOpponentRow();
    void AddWatchRow();
    void AddViewRow();
    void AddSessionRow();
    void AddHelpRow();
    void AddStatusLine();
    void ShowWatchSpeed();

    QVBoxLayout* rows = nullptr;
    QComboBox* opponent = nullptr;
    QSlider* watch = nullptr;
    QLabel* watchSpeed = nullptr;
    QLabel* fileStatus = nullptr;
};
