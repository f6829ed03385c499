// The bead settings dialog: the nine learning parameters, handed over as one BeadValues.
#pragma once

#include <QDialog>

#include <array>

#include "MatchBox.h"

class ClampSpinBox;
class QPushButton;

class TBeadsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBeadsDlg(QWidget* parent = nullptr);

    // What the boxes hold now (a box whose text is no number reads as its minimum, LossSub
    // as 0), and the loading of all nine boxes.
    BeadValues Values() const;
    void SetValues(const BeadValues& values);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes the controls from the table in UBeadsDlg.cpp and wires the buttons.
    void BuildControls();

    // The nine boxes in the order of BeadSettingRanges.
    std::array<ClampSpinBox*, 9> boxes{};
    QPushButton* OKBtn = nullptr;
};
