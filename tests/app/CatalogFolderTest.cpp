// Where the catalog files go: beside the program when its folder can be written, else in the
// user's data folder (an installed program's folder usually cannot be).
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "TestForm.h"

class CatalogFolderTest : public QObject {
    Q_OBJECT
private slots:
    void writableExecutableFolderHoldsTheCatalog();
    void otherwiseTheUsersDataFolderHoldsIt();
};

void CatalogFolderTest::writableExecutableFolderHoldsTheCatalog() {
    QTemporaryDir executableFolder;
    QCOMPARE(TForm1::CatalogFolderFor(executableFolder.path(), true), executableFolder.path());
}

void CatalogFolderTest::otherwiseTheUsersDataFolderHoldsIt() {
    QTemporaryDir executableFolder, dataHome;
    QVERIFY(executableFolder.isValid() && dataHome.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QString expected = QDir(dataHome.path()).filePath(QCoreApplication::applicationName());
    QVERIFY(!QFileInfo::exists(expected));

    const QString folder = TForm1::CatalogFolderFor(executableFolder.path(), false);
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QCOMPARE(folder, expected);
    QVERIFY(QFileInfo(folder).isDir()); // created, so that start-up can write into it

    TestForm form(folder);
    form.show();
    QVERIFY(QTest::qWaitFor([&] { return form.StartupDone(); }, 30000));
    QVERIFY(form.messages.empty());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("Positions.str")));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("Positionssorted.str")));
    QVERIFY(QDir(executableFolder.path()).isEmpty());
}

QTEST_MAIN(CatalogFolderTest)
#include "CatalogFolderTest.moc"
