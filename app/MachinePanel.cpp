// The machine panel: a framed box whose rows stack from the top.
#include "MachinePanel.h"

#include <QVBoxLayout>

MachinePanel::MachinePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MachinePanel"));
    setAccessibleName(QStringLiteral("Machine panel"));
    setFrameShape(QFrame::StyledPanel);
    setGeometry(Place);
    rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 6, 8, 6);
    rows->setSpacing(6);
    rows->addStretch();
}
