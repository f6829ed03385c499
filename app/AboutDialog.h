// "About Beadlore": the version, the credits (the 1961 matchbox machine's author first) and
// the licence, with its whole text as the program ships it.
#pragma once

#include <QDialog>

class QTextBrowser;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    // The licence's text as the program ships it.
    static QString LicenceText();

private:
    QTextBrowser* text = nullptr;
};
