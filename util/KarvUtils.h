// Small routines for multi-line text boxes and string grids. They know nothing of the game and
// work on any widget of their kind.
#pragma once

#include <QString>

class QPlainTextEdit;
class QTableWidget;

// The re-flow of ReformatMemo on a text whose lines are joined by CR LF: line breaks inside a
// paragraph become blanks, a paragraph break (one empty line) stays.
QString ReformatText(const QString& text);

// Re-flows the box's paragraphs (ReformatText on its text) and turns its word wrap on.
void ReformatMemo(QPlainTextEdit* box);

// Puts the caret at the start of the text with nothing selected and shows the first line.
void MoveToTop(QPlainTextEdit* box);

// Index from 0 of the displayed line that holds the caret (the start of the selection when
// there is one). With word wrap on, a wrapped line counts as several displayed lines.
int LineNumber(QPlainTextEdit* box);

// The text of displayed line i, counted as LineNumber counts; empty past the last line.
QString DisplayedLine(QPlainTextEdit* box, int i);

// Number of displayed lines of the box.
int DisplayedLineCount(QPlainTextEdit* box);

// Sizes the grid so that all its cells are fully visible: from the sums of the column widths
// and row heights it grows by 1 pixel until every column, then every row, fits. Whatever
// size the grid had, it ends at the smallest fitting one.
void AdjustGridSize(QTableWidget* grid);
