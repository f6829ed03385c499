// The about box: the icon, then one page of text, then Close.
#include "AboutDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "HelpWindow.h"
#include "Icon.h"

namespace {

// Fills a dialog with one HTML page and a Close button. The constructor takes the HTML from Page,
// which sets its fixed paragraphs before the text that LicenceText reads from the program's
// resources. The first fixed text starts with a heading tag and goes in as it is; the others get
// paragraph tags. The licence is cut at blank lines, the line breaks inside each piece become
// spaces, and its special characters are escaped so that they show as text.
QString Page() {
    const QString paragraphs[] = {
        QStringLiteral("<h2>Beadlore %1</h2>").arg(QStringLiteral(BEADLORE_VERSION)),
        QStringLiteral("A matchbox machine that learns tic-tac-toe by trial and error, and "
                       "beadlore-train, which plays its games without a window."),
        QStringLiteral("<b>Credits.</b> The machine is Donald Michie's MENACE, the Machine "
                       "Educable Noughts And Crosses Engine, which he built in 1961 from 304 "
                       "matchboxes of coloured beads and described in \"Trial and error\" "
                       "(Penguin Science Survey, 1961). Beadlore is written by the Beadlore "
                       "developers, with Qt %1.")
            .arg(QString::fromLatin1(qVersion())),
        QStringLiteral("<b>Licence.</b> Beadlore is free software under the MIT licence:"),
    };
    QString page;
    for (const QString& paragraph : paragraphs)
        page += paragraph.startsWith(QLatin1String("<h"))
                    ? paragraph
                    : QStringLiteral("<p>%1</p>").arg(paragraph);
    // The licence's paragraphs, each wrapped to the box.
    for (const QString& paragraph : AboutDialog::LicenceText().split(QStringLiteral("\n\n")))
        page += QStringLiteral("<p>%1</p>").arg(paragraph.simplified().toHtmlEscaped());
    return page;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDialog"));
    setAccessibleName(QStringLiteral("About Beadlore"));
    setWindowTitle(QStringLiteral("About Beadlore"));
    // Qt leaves this window out when it decides whether the last window has closed and the program
    // should end.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("AboutIcon"));
    icon->setAccessibleName(QStringLiteral("Beadlore's icon"));
    icon->setPixmap(QPixmap::fromImage(DrawBeadloreIcon(64)));
    // A label centres its pixmap vertically by default, so beside the taller text the icon would
    // sink to the middle.
    icon->setAlignment(Qt::AlignTop);
    text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("AboutText"));
    text->setAccessibleName(QStringLiteral("About Beadlore"));
    text->setOpenLinks(false);
    text->setHtml(Page());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("AboutButtons"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("AboutCloseBtn"));
    // Close has the reject role, so the button box emits rejected, not accepted, when it is
    // pressed.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout();
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    resize(620, 520);
}

// A failed open gives a null string and no error; Page then splits it into a single empty
// paragraph.
QString AboutDialog::LicenceText() {
    LoadHelpResources();
    QFile licence(QStringLiteral(":/help/LICENSE"));
    return licence.open(QIODevice::ReadOnly) ? QString::fromUtf8(licence.readAll()) : QString();
}
