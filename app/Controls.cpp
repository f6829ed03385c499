// Control kinds the two windows need beyond Qt's stock widgets.
#include "Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

void InstallFontSubstitutions() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Lucida Sans Typewriter"),
                              QStringLiteral("DejaVu Sans Mono"));
}

QFont PixelFont(const QString& family, int pixels, bool bold, bool underline) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void FitLabel(QLabel* label) {
    const int needed = label->sizeHint().width();
    if (needed > label->width()) label->resize(needed, label->height());
}

void FitWrappedLabel(QLabel* label) {
    // The place is meant for as many lines as its height holds, rounded to the nearest.
    const QRect place = label->geometry();
    const double lineHeight = label->fontMetrics().lineSpacing();
    const auto linesIn = [lineHeight](int height) {
        return std::max(1L, std::lround(height / lineHeight));
    };
    const long lines = linesIn(place.height());
    int width = place.width();
    while (linesIn(label->heightForWidth(width)) > lines && width < place.width() * 3 / 2) ++width;
    const int height = std::max(place.height(), label->heightForWidth(width));
    label->setGeometry(place.right() + 1 - width, place.top(), width, height);
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(),
                         caption, QPalette::ButtonText);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit clicked();
}

BoardGrid::BoardGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
    // A press makes the cell current and its release is the click: one action, one report.
    connect(this, &QTableWidget::cellClicked, this, &BoardGrid::cellChosen);
}

void BoardGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after != before) emit cellChosen(after.row(), after.column());
}

QValidator::State ClampSpinBox::validate(QString& text, int&) const {
    if (maxTextLength > 0 && text.size() > maxTextLength) return QValidator::Invalid;
    const QString number = text.trimmed();
    if (number.isEmpty() || number == QLatin1String("-") || number == QLatin1String("+"))
        return QValidator::Intermediate;
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    if (!ok) return QValidator::Invalid;
    return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}

namespace {

// The text as a number within [minimum, maximum], or blank when it is no number.
int ReadClamped(const QString& text, int minimum, int maximum, int blank) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<int>(std::clamp<qlonglong>(value, minimum, maximum)) : blank;
}

} // namespace

void ClampSpinBox::fixup(QString& text) const {
    text = QString::number(ReadClamped(text, minimum(), maximum(), BlankValue()));
}

int ClampSpinBox::Value() const {
    return ReadClamped(cleanText(), minimum(), maximum(), BlankValue());
}
