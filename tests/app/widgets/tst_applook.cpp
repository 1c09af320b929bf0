/*
 * Checks the program-wide look that installKitLook applies before the first slot runs: palette,
 * joined style sheet, application font, focus rectangles and text shortening. The slots run in
 * declaration order in one process and share the application font, so fontFile, which replaces it
 * with the fallback, must load the real one again before the elision tests measure with it. Each
 * _data slot fills a table, and the slot of the same name without the suffix then runs once for
 * each row. One such pair covers AppLook::elidedText, the other covers Qt's own elision with the
 * same font.
 */
#include "AppLook.h"
#include "KitTest.h"
#include "ProxyStyle.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTemporaryDir>

class TestAppLook : public QObject
{
    Q_OBJECT

private slots:
    void paletteAndSheet();
    void fontFile();
    void noFocusRectangle();
    void elidedTextKeepsItsEllipsis_data();
    void elidedTextKeepsItsEllipsis();
    void qtElisionShowsEllipsis_data();
    void qtElisionShowsEllipsis();
};

void TestAppLook::paletteAndSheet()
{
    const QPalette palette = QApplication::palette();
    // The Disabled group has to carry the same colours as the other two, so a disabled widget gets
    // no grey from the palette.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor("#FFFFFF"));
        QCOMPARE(palette.color(group, QPalette::Base), QColor("#FFFFFF"));
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::BrightText, QPalette::Text, QPalette::ButtonText})
            QCOMPARE(palette.color(group, role), QColor("#333333"));
    }

    QCOMPARE(AppLook::getLabelBarStyle(), QString());
    const QString sheet = qApp->styleSheet();
    // The sheet on the application must be the joined one exactly; a later setStyleSheet call
    // would replace it rather than add to it.
    QCOMPARE(sheet, AppLook::globalStyleSheet());
    // Only the two ends of the sheet are pinned, so parts may be added between them. Order counts
    // because the later of two equally specific rules wins.
    QVERIFY(sheet.startsWith(AppLook::getCheckBoxStyle() + AppLook::getComboBoxStyle()));
    QVERIFY(sheet.endsWith(AppLook::getToolTipStyle() + AppLook::getSliderStyle()));
    QVERIFY(AppLook::getCheckBoxStyle().contains("image:url(:/Icon/Icon/Normal/btn_checkedBox.png)"));
    // An exact count, so both a lost border and an extra one fail.
    QCOMPARE(AppLook::getComboBoxStyle().count("1px solid #bbbbbb"), 2);
    QVERIFY(AppLook::getComboBoxStyle().contains("border-image:url(:/Icon/Icon/Normal/combobox_arrow_checked.png)"));
}

void TestAppLook::fontFile()
{
    // Beside the test, as beside the program: the CJK font with its glyphs.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/Font/korvane.ttf"));
    const QFont font = QApplication::font();
    QCOMPARE(font.pixelSize(), 16);
    // QFont::family returns the name that was asked for, while QFontInfo returns the family really
    // in use, so a font that failed to load shows up here.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Droid Sans Fallback"));
    QVERIFY(QFontMetrics(font).inFont(QChar(0x7DB2)));

    QTemporaryDir empty;
    // Has to be registered before the call. The text must match the warning exactly, and the test
    // fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("加载字体文件失败！") + empty.path() + "/Font/korvane.ttf"));
    QVERIFY(!AppLook::loadApplicationFont(empty.path()));
    // This is the requested name, so the check holds on a machine that lacks the fallback family.
    // The pixel size stays 16 on this path too.
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));
    QCOMPARE(QApplication::font().pixelSize(), 16);

    // The second way to fail: the file exists but holds no font. It must end in the same fallback
    // as a missing file.
    QDir(empty.path()).mkpath("Font");
    QFile bad(empty.path() + "/Font/korvane.ttf");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a font");
    // Closing flushes the buffered bytes, so the loader reads the bad content and not an empty
    // file.
    bad.close();
    QVERIFY(!AppLook::loadApplicationFont(empty.path()));
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));

    // Puts the real font back for the slots that follow, and shows that a load can succeed after
    // two failures.
    QVERIFY(AppLook::loadApplicationFont(QCoreApplication::applicationDirPath()));
    QCOMPARE(QApplication::font().family(), QStringLiteral("Droid Sans Fallback"));
}

void TestAppLook::noFocusRectangle()
{
    ProxyStyle style;
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    QStyleOptionFocusRect option;
    option.rect = QRect(2, 2, 36, 36);
    option.palette = QApplication::palette();
    // Some styles draw the focus rectangle only with the keyboard flag set, so both flags are
    // given; a blank result then comes from ProxyStyle and not from a missing state.
    option.state = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    QImage blank(40, 40, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QCOMPARE(img, blank);

    // Other elements still draw.
    QStyleOption frame;
    frame.rect = QRect(2, 2, 36, 36);
    frame.palette = QApplication::palette();
    style.drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter);
    painter.end();
    QVERIFY(img != blank);
}

// A cut text shows where it was cut, fits the width by the kit's measure
// and keeps whole ends. QFontMetrics::elidedText dropped the ellipsis with
// the program's font: a file name cut in the middle read as whole.
void TestAppLook::elidedTextKeepsItsEllipsis_data()
{
    // The mode travels as an int and is cast back to Qt::TextElideMode where it is used, so the
    // enum needs no column type of its own.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    const QString name = QStringLiteral("a-rather-long-name-of-a-card-file-from-the-porch.data");
    const QString chinese = QStringLiteral("前门摄像机的存储卡录像文件二零二六年十二月.data");
    // Four rows for each of three widths, and "fits" below, make 13 runs.
    for (const int width : {60, 150, 240}) {
        QTest::addRow("right %d", width) << int(Qt::ElideRight) << name << width;
        QTest::addRow("middle %d", width) << int(Qt::ElideMiddle) << name << width;
        QTest::addRow("left %d", width) << int(Qt::ElideLeft) << name << width;
        QTest::addRow("middle, Chinese %d", width) << int(Qt::ElideMiddle) << chinese << width;
    }
    // The one row meant to take the early return in the test: the text is short enough to come
    // back unchanged.
    QTest::addRow("fits") << int(Qt::ElideMiddle) << QStringLiteral("porch.ps") << 240;
}

void TestAppLook::elidedTextKeepsItsEllipsis()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(int, width);
    const QFontMetrics fm(QApplication::font());
    const QString shown = AppLook::elidedText(fm, text, Qt::TextElideMode(mode), width);
    // The result has to fit by the kit's measure and by Qt's advance, since the two can differ for
    // the same string.
    QVERIFY2(AppLook::textWidth(fm, shown) <= width, qPrintable(shown));
    QVERIFY2(fm.horizontalAdvance(shown) <= width, qPrintable(shown));
    if (AppLook::textWidth(fm, text) <= width) {
        QCOMPARE(shown, text);
        return;
    }
    const int cut = shown.indexOf(QChar(0x2026));
    QVERIFY2(cut >= 0, qPrintable(shown));
    QCOMPARE(shown.count(QChar(0x2026)), 1);
    // What stands on each side of the ellipsis must be an untouched start and end of the text. For
    // "a-rat….data" cut is 5, left(5) is "a-rat" and mid(6) is ".data". With ElideRight the part
    // after the mark is empty, and endsWith accepts that.
    QVERIFY(text.startsWith(shown.left(cut)));
    QVERIFY(text.endsWith(shown.mid(cut + 1)));
    if (mode == Qt::ElideRight)
        QCOMPARE(cut, shown.size() - 1);
    if (mode == Qt::ElideLeft)
        QCOMPARE(cut, 0);
    // A middle cut must leave at least one character on both sides, or it would look like a left
    // or right cut.
    if (mode == Qt::ElideMiddle) {
        QVERIFY(cut > 0);
        QVERIFY(cut < shown.size() - 1);
    }
}

// Qt's own widgets (a completer's list, a file dialog's "Look in") shorten
// texts with QFontMetrics::elidedText, which marks the cut only when the
// primary font draws U+2026: the program's font must, or the end goes silently.
void TestAppLook::qtElisionShowsEllipsis_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addRow("right") << int(Qt::ElideRight) << QStringLiteral("Warehouse Twin View");
    QTest::addRow("middle") << int(Qt::ElideMiddle) << QStringLiteral("/home/demo/Videos/porch/2026-12-15");
    QTest::addRow("left, Chinese") << int(Qt::ElideLeft) << QStringLiteral("仓库双目摄像机的存储卡录像");
}

void TestAppLook::qtElisionShowsEllipsis()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    const QFont font = QApplication::font();
    QVERIFY(QFontMetrics(font).inFont(QChar(0x2026)));
    const QFontMetrics fm(font);
    // Two thirds of the text's own advance forces a cut whatever the font's size. It multiplies
    // before dividing, so an advance of 200 gives 133.
    const int width = fm.horizontalAdvance(text) * 2 / 3;
    const QString shown = fm.elidedText(text, Qt::TextElideMode(mode), width);
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(fm.horizontalAdvance(shown) <= width, qPrintable(shown));
}

// Expands to the entry point, which installs the look before it creates the test object. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
WARDEYE_KIT_TEST_MAIN(TestAppLook)
#include "tst_applook.moc"
