// A plain frame round the control that has the keyboard focus: the desktop styles mark a
// focused button or slider so faintly (the slider's groove outline alone) that a student
// working from the keyboard loses track of it, in the light and the dark theme alike.
#pragma once

class QWidget;

// Every button, check box, choice and slider inside panel draws the frame when it has the focus.
void ShowFocusPlainly(QWidget& panel);
