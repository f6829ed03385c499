// A batch in the window and the headless trainer play the very same games for one seed.
#include <QGroupBox>
#include <QTest>

#include "GeneratedCatalog.h"
#include "TestForm.h"
#include "Trainer.h"

// Each data row is played twice: once by clicking a level button in a started form and running a
// batch, once by Train with the same level, games and seed. The totals are then compared; wins are
// compared as well as games, since the number of games alone would agree even if the games
// differed.
class WindowMatchesTrainerTest : public QObject {
    Q_OBJECT
private slots:
    void SameSeedSameCounts_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("seed");
        QTest::newRow("random opponent") << 0 << 500 << 11;
        QTest::newRow("smart random") << 1 << 300 << 12;
        QTest::newRow("try all") << 4 << 700 << 13;
    }

    void SameSeedSameCounts() {
        QFETCH(int, level);
        QFETCH(int, games);
        QFETCH(int, seed);

        StartedForm form(static_cast<uint64_t>(seed));
        QVERIFY(form.ok());
        const auto items = Find<QGroupBox>(*form, "AutoGrp")->findChildren<QAbstractButton*>();
        // Checked before items[level] is used: "try all" takes index 4, the last of five buttons.
        // The same zero-based number goes into plan.level.
        QCOMPARE(items.size(), 5);
        items[level]->click();
        RunBatch(*form, games);

        TrainPlan plan;
        plan.games = games;
        plan.level = level;
        plan.seed = static_cast<uint64_t>(seed);
        const TrainResult trained = Train(GeneratedCatalog(), plan);

        QCOMPARE(form->game.TotalGames, games);
        // Braces widen the form's int counters to the trainer's 64 bits, so both sides of QCOMPARE
        // have one type.
        QCOMPARE(int64_t{form->game.TotalGames}, trained.totals.games);
        QCOMPARE(int64_t{form->game.MachineWins}, trained.totals.machineWins);
        QCOMPARE(int64_t{form->game.OpponentWins}, trained.totals.opponentWins);
    }
};

QTEST_MAIN(WindowMatchesTrainerTest)
#include "WindowMatchesTrainerTest.moc"
