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
};

void TestAppLook::paletteAndSheet()
{
    const QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Window), QColor("#FFFFFF"));
        QCOMPARE(palette.color(group, QPalette::Base), QColor("#FFFFFF"));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::BrightText, QPalette::Text, QPalette::ButtonText})
            QCOMPARE(palette.color(group, role), QColor("#333333"));
    }

    QCOMPARE(AppLook::getLabelBarStyle(), QString());
    const QString sheet = qApp->styleSheet();
    QCOMPARE(sheet, AppLook::globalStyleSheet());
    QVERIFY(sheet.startsWith(AppLook::getCheckBoxStyle() + AppLook::getComboBoxStyle()));
    QVERIFY(sheet.endsWith(AppLook::getToolTipStyle() + AppLook::getSliderStyle()));
    QVERIFY(AppLook::getCheckBoxStyle().contains("image:url(:/Icon/Icon/Normal/btn_checkedBox.png)"));
    QCOMPARE(AppLook::getComboBoxStyle().count("1px solid #bbbbbb"), 2);
    QVERIFY(AppLook::getComboBoxStyle().contains("border-image:url(:/Icon/Icon/Normal/combobox_arrow_checked.png)"));
}

void TestAppLook::fontFile()
{
    // Beside the test, as beside the program: the CJK font with its glyphs.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/Font/korvane.ttf"));
    const QFont font = QApplication::font();
    QCOMPARE(font.pixelSize(), 16);
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Droid Sans Fallback"));
    QVERIFY(QFontMetrics(font).inFont(QChar(0x7DB2)));

    QTemporaryDir empty;
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("加载字体文件失败！") + empty.path() + "/Font/korvane.ttf"));
    QVERIFY(!AppLook::loadApplicationFont(empty.path()));
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));
    QCOMPARE(QApplication::font().pixelSize(), 16);

    QDir(empty.path()).mkpath("Font");
    QFile bad(empty.path() + "/Font/korvane.ttf");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a font");
    bad.close();
    QVERIFY(!AppLook::loadApplicationFont(empty.path()));
    QCOMPARE(QApplication::font().family(), QStringLiteral("微软雅黑"));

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

WARDEYE_KIT_TEST_MAIN(TestAppLook)
#include "tst_applook.moc"
