// The focus frame: the widgets' own style with a 2-pixel frame drawn over a focused control.
#include "FocusFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOption>

#include "Theme.h"

namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton)
            Frame(option, painter);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider || control == CC_ComboBox) Frame(option, painter);
    }

private:
    // Seen against the control's own face: the highlight where it stands out enough, the
    // highlight moved towards the text's ink where it does not.
    static void Frame(const QStyleOption* option, QPainter* painter) {
        if (!(option->state & State_HasFocus)) return;
        const QPalette& palette = option->palette;
        const QColor colour = WithContrast(palette.color(QPalette::Highlight),
                                           palette.color(QPalette::Button), GraphicContrast);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(colour, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

void ShowFocusPlainly(QWidget& panel) {
    auto* style = new FocusFrameStyle;
    style->setParent(&panel); // lives as long as the controls that draw with it
    for (QWidget* control : panel.findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QSlider*>(control))
            control->setStyle(style);
}
