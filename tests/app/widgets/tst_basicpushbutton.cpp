/*
 * Checks how the kit's buttons size themselves, fit their text and paint the badge, the hover veil
 * and the disabled state. Expected sizes are worked out from font metrics, not written as fixed
 * numbers, so they follow the font in use. Painting is checked by grabbing the button or its host
 * and sampling pixels. Shown derives from a button type to ask for the text as drawn, which lets
 * the last tests find a text that was cut although the button was sized for it.
 */
#include "BasicPushButton.h"
#include "IconButton.h"
#include "KitTest.h"
#include "TitleButton.h"

namespace {

// Loose limits, so that blended edge pixels still count. A colour of 229, 76, 61 passes, while
// white fails on green and grey fails on red or green.
bool isBadgeRed(QRgb c)
{
    return qAlpha(c) > 200 && qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 100;
}

// The bounds are inclusive because QRect::bottom() and right() name the last row and column. The
// area must lie inside the image.
int redPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += isBadgeRed(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// The text as the button draws it.
template <typename Button>
struct Shown : Button
{
    using Button::Button;
    // Asks fittedText with the room that each kind of button has. The this-> is required, since
    // the base class depends on the template parameter.
    QString shown() const
    {
        // Decided at run time because one template serves all the button types, and a TitleButton
        // may take this branch as well.
        if (const auto* icon = dynamic_cast<const IconButton*>(this)) {
            // Margin, icon and a gap of 10 come before the text. With margin 20 and a 24 px icon
            // the text starts at 54, which leaves 86 of a 140 px button, less one margin on the
            // right.
            const int textLeft = this->textMargin() + icon->iconSize().width() + 10;
            return this->fittedText(this->width() - textLeft, this->textMargin());
        }
        // With no icon, the full width is given and the margins on both sides are taken off.
        return this->fittedText(this->width(), 2 * this->textMargin());
    }
};

} // namespace

class TestBasicPushButton : public QObject
{
    Q_OBJECT

private slots:
    void badge_data();
    void badge();
    void fixedWidthMargin_data();
    void fixedWidthMargin();
    void adaptiveNeverShrinks();
    void iconButtonAdaptiveHeight();
    void hoverVeil_data();
    void hoverVeil();
    void disabledColours();
    void colourNoneKeepsColour();
    void fontSetterReplacesPreviousAttribute();
    void textShownWhole_data();
    void textShownWhole();
    void titleTabKeepsItsMargins_data();
    void titleTabKeepsItsMargins();
};

void TestBasicPushButton::badge_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");

    // Zero and negative numbers show no badge; numbers above 99 all show "99+".
    QTest::newRow("zero, no text") << 0 << QString() << QString();
    QTest::newRow("negative") << -3 << QString() << QString();
    QTest::newRow("one in the corner") << 1 << QString() << "1";
    QTest::newRow("99 in the corner") << 99 << QString() << "99";
    QTest::newRow("100 in the corner") << 100 << QString() << "99+";
    QTest::newRow("zero beside text") << 0 << "Messages" << QString();
    QTest::newRow("99 beside text") << 99 << "Messages"
                                    << "99";
    QTest::newRow("100 beside text") << 100 << "Messages"
                                     << "99+";
}

void TestBasicPushButton::badge()
{
    QFETCH(int, num);
    QFETCH(QString, text);
    QFETCH(QString, mark);

    QWidget host;
    BasicPushButton button(&host);
    // Switched off so that the text cannot change the size that the expected positions are based
    // on.
    button.setAdaptiveSize(false);
    button.setText(text);
    button.setFixedSize(160, 70);
    button.setNoticeNum(num);
    QCOMPARE(button.cornerMarkText(), mark);

    const QImage img = grabImage(&button);
    // No mark means an empty rectangle and not one red pixel anywhere.
    if (mark.isEmpty()) {
        QVERIFY(button.cornerMarkRect().isEmpty());
        QCOMPARE(redPixels(img, img.rect()), 0);
        return;
    }

    QFont badgeFont;
    badgeFont.setPixelSize(12);
    const QFontMetrics fm(badgeFont);
    const int d = qMax((fm.boundingRect("8").width() + 1) * mark.length(), fm.height());
    const int diameter = d + 2;
    QRect expected;
    // Without text the badge sits in the top right corner. Beside text it stands above the text
    // line, held inside the button at the right and the top. A diameter of 23, a line of 14 and a
    // margin of 6 give x 137 and y 5.
    if (text.isEmpty())
        expected = QRect(160 - diameter, 0, diameter, diameter);
    else
        expected = QRect(160 - qMax(button.textMargin(), diameter), qMax(0, (70 - fm.height()) / 2 - diameter),
                         diameter, diameter);
    QCOMPARE(button.cornerMarkRect(), expected);

    // The red disc fills most of its square and nothing outside it.
    QVERIFY2(redPixels(img, expected) > diameter * diameter / 2, qPrintable(QString::number(redPixels(img, expected))));
    // The count over the whole button equals the count inside the square, so no red lies outside
    // it.
    QCOMPARE(redPixels(img, img.rect()), redPixels(img, expected));
}

void TestBasicPushButton::fixedWidthMargin_data()
{
    // How many pixels the fixed width falls short of the text with a 6 px margin on each side; a
    // negative value is spare room.
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("textMargin");
    QTest::addColumn<bool>("toolTip");

    QTest::newRow("fits with room") << -20 << 6 << false;
    QTest::newRow("fits exactly") << 0 << 6 << false;
    // Each margin gives up half of the shortfall, rounded down, and stops at 2. Over 1 therefore
    // keeps 6, over 2 gives 5, over 6 gives 3 and over 8 gives 2.
    QTest::newRow("over 1") << 1 << 6 << false;
    QTest::newRow("over 2") << 2 << 5 << false;
    QTest::newRow("over 6") << 6 << 3 << false;
    QTest::newRow("over 8") << 8 << 2 << false;
    // Two margins of 2 recover 8 px at most, so the ninth is missing from the text itself. From
    // here on it is cut, and the tool tip carries it whole.
    QTest::newRow("over 9") << 9 << 2 << true;
    QTest::newRow("far over") << 60 << 2 << true;
}

void TestBasicPushButton::fixedWidthMargin()
{
    QFETCH(int, over);
    QFETCH(int, textMargin);
    QFETCH(bool, toolTip);

    const QString text = QStringLiteral("Download list");
    QWidget host;
    BasicPushButton button(&host);
    button.setAdaptiveSize(false);
    const int need = AppLook::textWidth(QFontMetrics(button.font()), text) + 2 * 6;
    // The width is fixed before the text is set, so the text is fitted to the final width.
    button.setFixedWidth(need - over);
    button.setText(text);

    QCOMPARE(button.width(), need - over);
    QCOMPARE(button.textMargin(), textMargin);
    QCOMPARE(button.toolTip(), toolTip ? text : QString());

    // setMargin resets what sizing shrank.
    button.setFixedWidth(need + 100);
    // More room alone is not what this relies on: setMargin gives the full margin again after the
    // shrinking above.
    button.setMargin(6);
    QCOMPARE(button.textMargin(), 6);
}

void TestBasicPushButton::adaptiveNeverShrinks()
{
    QWidget host;
    BasicPushButton button(&host);
    // Starts too small in both directions, so the text has to enlarge the button.
    button.resize(20, 10);
    const QString longText = QStringLiteral("A rather long button text");
    button.setText(longText);
    const QFontMetrics fm(button.font());
    // The 12 is a 6 px margin on both sides. The height adds 6 to the font's.
    QCOMPARE(button.width(), AppLook::textWidth(fm, longText) + 12);
    QCOMPARE(button.height(), fm.height() + 6);

    const QSize grown = button.size();
    // A shorter text keeps the grown size, and so does a smaller resize after it.
    button.setText(QStringLiteral("OK"));
    QCOMPARE(button.size(), grown);
    button.resize(10, 10);
    QCOMPARE(button.size(), grown);
    QVERIFY(button.toolTip().isEmpty());
}

void TestBasicPushButton::iconButtonAdaptiveHeight()
{
    QWidget host;
    IconButton button(QStringLiteral("device_add"), &host);
    button.resize(10, 4);
    button.setIconSize(16, 16);
    button.setText(QStringLiteral("Add device"));
    const QFontMetrics fm(button.font());
    // Icon, text, two margins of 6 and a gap of 10 between icon and text.
    QCOMPARE(button.width(), 16 + AppLook::textWidth(fm, QStringLiteral("Add device")) + 12 + 10);
    // An icon button adds only 2 to the font height, where a plain one adds 6.
    QCOMPARE(button.height(), fm.height() + 2);
}

void TestBasicPushButton::hoverVeil_data()
{
    QTest::addColumn<bool>("iconButton");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("veiled");

    QTest::newRow("plain button") << false << false << true;
    QTest::newRow("filled button") << false << true << true;
    // An icon button gets the veil only when it has a background colour; a plain button gets it
    // either way.
    QTest::newRow("icon button") << true << false << false;
    QTest::newRow("filled icon button") << true << true << true;
}

void TestBasicPushButton::hoverVeil()
{
    QFETCH(bool, iconButton);
    QFETCH(bool, filled);
    QFETCH(bool, veiled);

    QWidget host;
    // The host owns the button and deletes it.
    BasicPushButton* button = iconButton ? new IconButton(&host) : new BasicPushButton(&host);
    button->setGeometry(10, 10, 100, 40);
    if (filled)
        button->setBackgroundColor(QColor("#FFFFFF"));
    QVERIFY(showHost(host, QSize(120, 60)));

    // In host coordinates this is the middle of the button, 10 + 50 and 10 + 20. The button has
    // neither text nor icon, so only fill and veil can colour it.
    const QPoint probe(60, 30);
    QVERIFY(nearColor(grabImage(&host).pixel(probe), Qt::white, 0));

    // Sent by hand, so the real pointer plays no part.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QVERIFY(button->isHovered());
    // "#000000" at alpha 0.06 over white.
    const QColor expected = veiled ? QColor(240, 240, 240) : QColor(Qt::white);
    // 255 x 0.94 is 239.7, which rounds to 240; the tolerance of 1 covers rounding in the blend.
    QVERIFY(nearColor(grabImage(&host).pixel(probe), expected, 1));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(nearColor(grabImage(&host).pixel(probe), Qt::white, 0));

    // No veil on a disabled or unclickable button.
    button->setHovered(true);
    // The hover flag stays set from here on, so a missing veil is due to the button's state and
    // not to a lost hover.
    button->setClickAble(false);
    QVERIFY(nearColor(grabImage(&host).pixel(probe), Qt::white, 0));
    // Made clickable again so that the next check tests the disabled state alone.
    button->setClickAble(true);
    button->setEnabled(false);
    // Disabling changes the fill of a filled button only; an unfilled one still shows the white
    // host.
    const QColor disabled = filled ? QColor("#999999") : QColor(Qt::white);
    QVERIFY(nearColor(grabImage(&host).pixel(probe), disabled, 0));
}

void TestBasicPushButton::disabledColours()
{
    QWidget host;
    BasicPushButton plain(&host);
    plain.setGeometry(0, 0, 100, 40);
    plain.setText(QStringLiteral("Hello"));
    BasicPushButton filled(&host);
    filled.setGeometry(110, 0, 100, 40);
    filled.setText(QStringLiteral("Hello"));
    filled.setBackgroundColor(QColor("#5A80E5"));
    filled.setTextColor(QColor("#000000"));
    // Both buttons exist before this, so they are shown together with the host.
    QVERIFY(showHost(host, QSize(220, 60)));

    QVERIFY(darkestGrey(grabImage(&plain)) < 90);
    plain.setEnabled(false);
    const int disabledText = darkestGrey(grabImage(&plain));
    // On white, the darkest pixel is a fully covered stroke and so gives the text colour itself. 3
    // levels are allowed either way.
    QVERIFY2(qAbs(disabledText - 0x99) <= 3, qPrintable(QString::number(disabledText)));

    // A disabled filled button fills "#999999" and keeps its text colour.
    filled.setEnabled(false);
    const QImage img = grabImage(&filled);
    // A point near the left edge, clear of the text, so it shows the fill alone.
    QVERIFY(nearColor(img.pixel(4, 20), QColor("#999999"), 0));
    QVERIFY(darkestGrey(img) < 40);

    // An icon button's text turns grey whenever it is disabled.
    IconButton icon(&host);
    // It overlaps the first button in the host, which does not matter because each button is
    // grabbed by itself.
    icon.setGeometry(0, 0, 140, 40);
    icon.setText(QStringLiteral("Hello"));
    icon.setBackgroundColor(QColor("#FFFFFF"));
    icon.setTextColor(QColor("#000000"));
    // A child created after its parent was shown stays hidden until it is shown itself.
    icon.show();
    QVERIFY(darkestGrey(grabImage(&icon)) < 40);
    icon.setEnabled(false);
    const int iconText = darkestGrey(grabImage(&icon));
    QVERIFY2(qAbs(iconText - 0x99) <= 3, qPrintable(QString::number(iconText)));
}

void TestBasicPushButton::colourNoneKeepsColour()
{
    QWidget host;
    BasicPushButton button(&host);
    button.setGeometry(0, 0, 100, 40);
    button.setBackgroundColor(Color7);
    // ColorNone and a pair of invalid colours both mean no change, so the colour set first must
    // survive the two calls.
    button.setBackgroundColor(ColorNone);
    button.setBackgroundColor(QColor(), QColor());
    QVERIFY(showHost(host, QSize(100, 40)));
    QVERIFY(nearColor(grabImage(&button).pixel(50, 4), QColor("#E54C3D"), 0));
}

void TestBasicPushButton::fontSetterReplacesPreviousAttribute()
{
    QWidget host;
    BasicPushButton sibling(&host);
    BasicPushButton button(&host);
    button.setFontSize(14);
    QCOMPARE(button.font().pixelSize(), 14);
    // The size applies to this button alone and does not reach its sibling.
    QVERIFY(sibling.font().pixelSize() != 14);
    button.setFontBold(true);
    QCOMPARE(button.font().weight(), int(QFont::Bold));
    // Setting bold drops the size set before, so the button is back at its sibling's size. Of two
    // such setters only the last one counts.
    QCOMPARE(button.font().pixelSize(), sibling.font().pixelSize());
}


// A button the kit sized to its text shows the text whole: it is sized and
// elided by one measure. Measured by the ink alone, the CJK texts came out
// narrower than their advance, and "全部设备" was drawn as "全部…".
void TestBasicPushButton::textShownWhole_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("text");

    const QStringList texts = {QStringLiteral("全部设备"), QStringLiteral("全部裝置"), QStringLiteral("All Equipment"),
                               QStringLiteral("Transcoding"), QStringLiteral("檢測類型：移動偵測")};
    // Two kinds of button, three sizes and five texts make 30 rows.
    for (const bool withIcon : {false, true}) {
        for (const int px : {12, 14, 16}) {
            for (const QString& text : texts)
                QTest::addRow("%s %dpx %s", withIcon ? "icon" : "plain", px, qPrintable(text))
                    << withIcon << px << text;
        }
    }
}

void TestBasicPushButton::textShownWhole()
{
    QFETCH(bool, withIcon);
    QFETCH(int, pixelSize);
    QFETCH(QString, text);

    QWidget host;
    // Declared after the host and so destroyed before it: the button leaves the host's children
    // first and is not deleted twice.
    QScopedPointer<QWidget> owner;
    QString shown;
    int width = 0;
    QFont font;
    if (withIcon) {
        // As the message page's side bar sets up its "All Equipment" box.
        auto* button = new Shown<IconButton>(&host);
        owner.reset(button);
        button->setIconName(QStringLiteral("btn_unchecked"), QStringLiteral("btn_checkedBox"));
        button->setIconSize(16, 16);
        button->setSpacing(10);
        button->setMargin(0);
        button->setAdaptiveSize(true);
        button->setFontSize(pixelSize);
        // The text comes last, when font, icon, spacing and margin are in place for the sizing.
        button->setText(text);
        shown = button->shown();
        // With no margin, what is left for the text is the width without the 16 px icon and the
        // gap of 10.
        width = button->width() - 16 - 10;
        font = button->font();
    } else {
        auto* button = new Shown<BasicPushButton>(&host);
        owner.reset(button);
        // Far too small for the texts, so the width measured below comes from the sizing and not
        // from the start size.
        button->resize(10, 10);
        button->setFontSize(pixelSize);
        button->setText(text);
        shown = button->shown();
        width = button->width() - 2 * button->textMargin();
        font = button->font();
    }
    QCOMPARE(shown, text);
    const QFontMetrics fm(font);
    // The room has to hold the advance and, in the next check, the right end of the ink, which can
    // reach beyond the advance.
    QVERIFY2(width >= fm.horizontalAdvance(text), qPrintable(QString::number(width)));
    QVERIFY2(width >= fm.boundingRect(text).right() + 1, qPrintable(QString::number(width)));
}

// A title tab is 140 px, wider where its text needs it: the icon keeps its
// 20 px margin and the text ends at least that far from the tab's edge.
void TestBasicPushButton::titleTabKeepsItsMargins_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Preview") << QStringLiteral("Preview");
    QTest::newRow("Transcoding") << QStringLiteral("Transcoding");
    QTest::newRow("Message Center") << QStringLiteral("Message Center");
    QTest::newRow("实时预览") << QStringLiteral("实时预览");
}

void TestBasicPushButton::titleTabKeepsItsMargins()
{
    QFETCH(QString, text);
    QWidget host;
    Shown<TitleButton> tab(text, &host);
    QCOMPARE(tab.textMargin(), 20);
    QCOMPARE(tab.shown(), text);
    // Margin 20, icon 24 and gap 10 put the text at 54. A text 60 wide ends at 114 and leaves 26
    // of 140; one 80 wide ends at 134, so the tab must grow to at least 154.
    const int textRight = 20 + 24 + 10 + AppLook::textWidth(QFontMetrics(tab.font()), text);
    QVERIFY2(tab.width() - textRight >= 20, qPrintable(QString::number(tab.width() - textRight)));
    QVERIFY(tab.width() >= 140);
}

WARDEYE_KIT_TEST_MAIN(TestBasicPushButton)
#include "tst_basicpushbutton.moc"
