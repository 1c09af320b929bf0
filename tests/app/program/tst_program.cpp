#include "../core/TestHome.h"

#include "ConfigManager.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

// Runs the WardeyePro program itself (offscreen, on simcloud's demo world,
// in a home folder of the test's own) and watches it from outside.
class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void singleInstance_secondCopyEndsAndKilledCopyDoesNotLockOut();

private:
    std::unique_ptr<QProcess> start(const QStringList& arguments);
    // The process id written in the guard's lock file; 0 when none.
    qint64 guardOwner() const;

    TestHome m_home;
};

std::unique_ptr<QProcess> tst_Program::start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(QStringLiteral(WARDEYE_PROGRAM), arguments);
    return process;
}

qint64 tst_Program::guardOwner() const
{
    QFile lock(m_home.configPath() + QStringLiteral("/Talvek_WardeyePro.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

void tst_Program::singleInstance_secondCopyEndsAndKilledCopyDoesNotLockOut()
{
    ConfigManager* config = ConfigManager::getInstance();
    // The first copy asks for the test server, in upper case.
    std::unique_ptr<QProcess> first = start({QStringLiteral("-T")});
    QVERIFY(first->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(guardOwner(), first->processId(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(config->isTestServer(), 30000);

    std::unique_ptr<QProcess> second = start({});
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    // It ended before it looked at its options.
    QVERIFY(config->isTestServer());
    QCOMPARE(first->state(), QProcess::Running);

    first->kill();
    QVERIFY(first->waitForFinished(10000));

    // A doubled hyphen is no option: this copy runs on the production server.
    std::unique_ptr<QProcess> third = start({QStringLiteral("--t")});
    QVERIFY(third->waitForStarted(10000));
    QTRY_COMPARE_WITH_TIMEOUT(guardOwner(), third->processId(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!config->isTestServer(), 30000);
    // Deliberately a fixed time: the copy must still run after it.
    QTest::qWait(500);
    QCOMPARE(third->state(), QProcess::Running);
    third->kill();
    QVERIFY(third->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
