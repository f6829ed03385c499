// The bead settings dialog: the nine learning parameters, handed over as one BeadValues.
#pragma once

#include <QDialog>

#include "MatchBox.h"

class ClampSpinBox;
class QLabel;
class QPlainTextEdit;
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
    QLabel* AddLabel(const QString& text, int left, int top);
    QLabel* AddWrappedLabel(const QString& text, int left, int top, int width, int height);
    ClampSpinBox* AddSpinBox(const char* name, int left, int top, int minimum, int maximum);
    void BuildControls();
    void SetTabOrder();

    ClampSpinBox* Init1 = nullptr;
    ClampSpinBox* Init3 = nullptr;
    ClampSpinBox* Init5 = nullptr;
    ClampSpinBox* Init7 = nullptr;
    ClampSpinBox* RewAdd = nullptr;
    ClampSpinBox* LossSub = nullptr;
    ClampSpinBox* TieAdd = nullptr;
    ClampSpinBox* LastWinBonus = nullptr;
    ClampSpinBox* LastLossBonus = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
