// The machine panel: a framed box whose rows stack from the top.
#include "MachinePanel.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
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
    rows->insertLayout(rows->count() - 1, row);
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
