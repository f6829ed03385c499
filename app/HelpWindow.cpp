// The help window: a text browser on the guide in the program's resources.
#include "HelpWindow.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Outside any namespace, as Q_INIT_RESOURCE wants.
void LoadHelpResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)loaded;
}

namespace {

const QString GuideSource = QStringLiteral("qrc:/help/guide.md");

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    LoadHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setAccessibleName(QStringLiteral("Beadlore help"));
    setWindowTitle(QStringLiteral("Beadlore Help"));
    // The main window's closing ends the program, whether help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setAccessibleName(QStringLiteral("Guide to the window"));
    text->setOpenLinks(false);
    text->setOpenExternalLinks(false);
    // Relative to the guide, so that its picture is found beside it in the resources.
    text->setSource(QUrl(GuideSource), QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    resize(720, 760);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes it, as it does a dialog; the text passes the key on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

QString HelpWindow::GuideMarkdown() {
    LoadHelpResources();
    QFile guide(QStringLiteral(":/help/guide.md"));
    return guide.open(QIODevice::ReadOnly) ? QString::fromUtf8(guide.readAll()) : QString();
}
