/*
 * Checks the string that NameText::cleaned returns for a typed or pasted name. The rows pair an
 * input with its exact result, and one test body runs once per row. Together they ask that a run
 * of breaks or control characters becomes one space and that the ends are trimmed, while plain
 * spaces inside stay as typed.
 */
#include "NameText.h"

#include <QtTest>

// Device and group names as they are stored: one line, trimmed.
class TestNameText : public QObject
{
    Q_OBJECT

private slots:
    void cleaned_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Porch"
                               << "Porch";
        QTest::newRow("pasted with a line break and spaces") << "  Porch\nCam  "
                                                             << "Porch Cam";
        QTest::newRow("a Windows line break is one space") << "Porch\r\nCam"
                                                           << "Porch Cam";
        QTest::newRow("tab inside") << "Porch\tCam"
                                    << "Porch Cam";
        // Three controls in a row, U+0001, U+007F and U+0085, give one space. The literal is split
        // before Cam because C and a are hex digits and would join the \x85 escape.
        QTest::newRow("other control characters") << QString::fromUtf8("Porch\x01\x7f\xc2\x85"
                                                                       "Cam")
                                                  << "Porch Cam";
        QTest::newRow("unicode line and paragraph breaks") << QString::fromUtf8("Porch\xe2\x80\xa8"
                                                                                "Cam\xe2\x80\xa9")
                                                           << "Porch Cam";
        QTest::newRow("breaks at the ends") << "\n\tPorch Cam\r\n"
                                            << "Porch Cam";
        // Two spaces must come back as two, so QString::simplified, which joins them, would fail
        // here.
        QTest::newRow("spaces typed inside are the user's") << "Porch  Cam"
                                                            << "Porch  Cam";
        QTest::newRow("breaks alone") << "\n\r\t "
                                      << "";
        QTest::newRow("letters beyond Latin")
            << QString::fromUtf8("前门\n摄像头 \xF0\x9F\x93\xB7") << QString::fromUtf8("前门 摄像头 \xF0\x9F\x93\xB7");
    }
    void cleaned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(NameText::cleaned(typed), stored);
    }
};

QTEST_GUILESS_MAIN(TestNameText)
#include "tst_nametext.moc"
