// The playback strategy dialog: speeds round-trip through the sliders and
// their value labels, speeds outside 1 to 4 clamp, and only OK hands the
// changes on.
#include "PlaybackStrategyDialog.h"

#include "BasicPushButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <limits>

// Drives the playback strategy dialog through its setters, sliders and buttons and compares what
// its getters and labels then report. QtTest runs the translation set-up once before the tests,
// and each data function feeds its rows to the test of the same name. Every row builds a fresh
// dialog, so the installed translator is the one thing the rows share.
class TestPlaybackStrategyDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void speedsRoundTrip_data();
    void speedsRoundTrip();
    void onlyOkHandsChangesOn_data();
    void onlyOkHandsChangesOn();

private:
    QTranslator m_english;
};

void TestPlaybackStrategyDialog::initTestCase()
{
    // The OK and Cancel test finds its button by English text, so without this translation no
    // click would end the dialog's exec().
    QVERIFY(m_english.load(QStringLiteral(":/Trans/Translation/language_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void TestPlaybackStrategyDialog::speedsRoundTrip_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("back");
    QTest::newRow("1") << 1.0 << 0 << "X1" << 1.0;
    QTest::newRow("2") << 2.0 << 1 << "X2" << 2.0;
    QTest::newRow("4") << 4.0 << 2 << "X4" << 4.0;
    // Steps 0, 1 and 2 stand for speeds 1, 2 and 4. The base-2 logarithm of 3 is about 1.58, so
    // rounding to the nearest step would give 2 where this row expects 1.
    QTest::newRow("3 rounds down") << 3.0 << 1 << "X2" << 2.0;
    QTest::newRow("8 clamps") << 8.0 << 2 << "X4" << 4.0;
    QTest::newRow("0.5 clamps") << 0.5 << 0 << "X1" << 1.0;
    QTest::newRow("0 clamps") << 0.0 << 0 << "X1" << 1.0;
    QTest::newRow("negative clamps") << -2.0 << 0 << "X1" << 1.0;
    // NaN compares false with every bound, so a clamp made of plain comparisons can let it
    // through; the row pins it to the lowest step.
    QTest::newRow("NaN clamps") << std::numeric_limits<double>::quiet_NaN() << 0 << "X1" << 1.0;
    QTest::newRow("infinity clamps") << std::numeric_limits<double>::infinity() << 2 << "X4" << 4.0;
}

void TestPlaybackStrategyDialog::speedsRoundTrip()
{
    QFETCH(double, speed);
    QFETCH(int, step);
    QFETCH(QString, text);
    QFETCH(double, back);
    PlaybackStrategyDialog dialog;
    // From the other end, so that every row moves both sliders.
    dialog.setGeneralSpeed(step == 2 ? 1.0 : 4.0);
    dialog.setEventSpeed(step == 2 ? 1.0 : 4.0);
    // For "8 clamps" the sliders go from step 0 to 2, for "1" from step 2 to 0.
    dialog.setGeneralSpeed(speed);
    dialog.setEventSpeed(speed);
    for (QSlider* slider : {dialog.generalSlider(), dialog.eventSlider()})
        QCOMPARE(slider->value(), step);
    QCOMPARE(dialog.generalValueLabel()->text(), text);
    QCOMPARE(dialog.eventValueLabel()->text(), text);
    QCOMPARE(dialog.getGeneralSpeed(), back);
    QCOMPARE(dialog.getEventSpeed(), back);
}

void TestPlaybackStrategyDialog::onlyOkHandsChangesOn_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

void TestPlaybackStrategyDialog::onlyOkHandsChangesOn()
{
    QFETCH(bool, ok);
    PlaybackStrategyDialog dialog;
    QCOMPARE(dialog.size(), QSize(340, 454));
    QCOMPARE(dialog.generalValueLabel()->text(), QStringLiteral("X1"));
    dialog.setGeneralSpeed(2.0);
    dialog.setEventSpeed(4.0);
    dialog.setSkipVideoChecked(false);
    // The user moves both sliders and ticks the box, then leaves.
    QTimer::singleShot(0, &dialog, [&dialog, ok] {
        // Runs inside exec(), whose event loop fires the timer. Steps 0 and 1 differ from the 2.0
        // and 4.0 set before, so stale speeds would fail below.
        dialog.generalSlider()->setValue(0);
        dialog.eventSlider()->setValue(1);
        QTest::mouseClick(dialog.skipBox(), Qt::LeftButton);
        const QList<BasicPushButton*> buttons = dialog.findChildren<BasicPushButton*>();
        for (BasicPushButton* button : buttons) {
            if (button->text() == (ok ? QStringLiteral("Confirm") : QStringLiteral("Closure")))
                button->click();
        }
    });
    const int result = dialog.exec();
    QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The page reads the getters after OK only; they then hold the choice.
    if (ok) {
        QCOMPARE(dialog.getGeneralSpeed(), 1.0);
        QCOMPARE(dialog.getEventSpeed(), 2.0);
        QVERIFY(dialog.getSkipVideoChecked());
        // The slider was moved directly, not through setEventSpeed(), so this shows that the label
        // follows the slider itself.
        QCOMPARE(dialog.eventValueLabel()->text(), QStringLiteral("X2"));
    }
}

QTEST_MAIN(TestPlaybackStrategyDialog)
#include "tst_playbackstrategydialog.moc"
