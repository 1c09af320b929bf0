/*
 * Checks how many threads the software rasteriser is given for a number of cores, and that the
 * limit is written to the environment only when no value is there.
 */
#include "GlSurface.h"

#include <QtTest>

class TestGlSurface : public QObject
{
    Q_OBJECT

private slots:
    void theRasteriserLeavesHalfTheCores_data()
    {
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("threads");
        QTest::newRow("one core") << 1 << 1;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("eight") << 8 << 4;
        QTest::newRow("thirty-two") << 32 << 16;
        // Half is rounded down but never below one, so 3 cores give 1 thread and an unknown count
        // of 0 also gives 1.
        QTest::newRow("unknown") << 0 << 1;
    }
    void theRasteriserLeavesHalfTheCores()
    {
        QFETCH(int, cores);
        QFETCH(int, threads);
        QCOMPARE(GlSurface::softwareRasterThreads(cores), threads);
    }

    void theUsersOwnSettingIsKept()
    {
        qunsetenv("LP_NUM_THREADS");
        GlSurface::limitSoftwareRasterThreads();
        QCOMPARE(qgetenv("LP_NUM_THREADS").toInt(), GlSurface::softwareRasterThreads(QThread::idealThreadCount()));
        // A value already set must survive the second call unchanged.
        qputenv("LP_NUM_THREADS", "7");
        GlSurface::limitSoftwareRasterThreads();
        QCOMPARE(qgetenv("LP_NUM_THREADS"), QByteArray("7"));
        qunsetenv("LP_NUM_THREADS");
    }
};

QTEST_GUILESS_MAIN(TestGlSurface)
#include "tst_glsurface.moc"
