/*
 * Checks the menus that static factory functions build and the button that shows what was chosen
 * from one. Entries are known by the number in QAction::data(), so the tests find and trigger them
 * by that number. Layout is checked by drawing a menu or button into an image and looking for dark
 * pixels. A choice travels from the menu's action to the button, which changes its text and emits
 * sendCheckedActionChange; an area-code choice comes from a list row instead and emits no such
 * signal. Menus made without a parent are destroyed by the test itself.
 */
#include "../core/TestHome.h"
#include "KitTest.h"
#include "MenuButton.h"
#include "MenuWidget.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <utility>

using MenuFactory = std::function<MenuWidget*(QWidget*)>;
// QtTest keeps the cells of a data table by meta type, so a std::function can be a column only
// once it is declared. The type of a cell must also match its column exactly, which is why the
// rows wrap each function or lambda in MenuFactory(...) instead of passing it bare.
Q_DECLARE_METATYPE(MenuFactory)

namespace {

// The entries' numbers in menu order, so a comparison checks order as well as content. Data that
// is not a number reads as 0, the same as an entry whose number really is 0.
QList<int> idsOf(const QMenu* menu)
{
    QList<int> ids;
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions)
        ids.append(action->data().toInt());
    return ids;
}

// The first picture the action's icon holds for the mode.
QImage iconImage(const QAction* action, QIcon::Mode mode)
{
    // An icon without a picture for this mode gives a null image, and a caller comparing sizes
    // then fails instead of reading pixels. Asking for one of the available sizes avoids a scaled
    // copy, whose pixels could not be compared one by one.
    const QList<QSize> sizes = action->icon().availableSizes(mode, QIcon::Off);
    return sizes.isEmpty() ? QImage() : action->icon().pixmap(sizes.first(), mode, QIcon::Off).toImage();
}

} // namespace

class TestMenuWidget : public QObject
{
    Q_OBJECT

private slots:
    void factoryIds_data();
    void factoryIds();
    void submenusBelongToTheirMenu();
    void speedIcons();
    void longTextWidens();
    void subMenuArrowClearOfText_data();
    void subMenuArrowClearOfText();
    void areaCodeRows();
    void buttonFollowsChosenAction();
    void buttonTakesAreaCodeSilently();
    void buttonReplacesMenu();
    void buttonMakesItsMenuWhenFirstPressed();
    void buttonShowsChosenTextWhole_data();
    void buttonShowsChosenTextWhole();

private:
    // The area-code list follows the language setting.
    TestHome m_home;
};

// Each row pairs a factory with the numbers its entries must carry, in order. Factories that take
// more than a parent are wrapped in a lambda that fixes the other arguments, so factoryIds can
// call them all alike.
void TestMenuWidget::factoryIds_data()
{
    QTest::addColumn<MenuFactory>("factory");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("user") << MenuFactory(MenuWidget::getUserMenu) << QList<int> {1, 2};
    QTest::newRow("download") << MenuFactory(MenuWidget::getRecordDownloadTypeMenu) << QList<int> {1, 2, 3};
    QTest::newRow("time axis") << MenuFactory(MenuWidget::getTimeAxisTypeMenu)
                               << QList<int> {30, 60, 120, 360, 720, 1440};
    QTest::newRow("split") << MenuFactory([](QWidget* p) { return MenuWidget::getSplitScreenMenu(p, 0); })
                           << QList<int> {1, 4, 8, 9, 16, 25};
    // The second argument is added to every entry's number: with 57, the entries 1, 4, 8, 9, 16
    // and 25 become 58, 61, 65, 66, 73 and 82. Shifted this way they stay apart from the numbers
    // of a menu that takes the split menu in, as the play card does.
    QTest::newRow("split 57") << MenuFactory([](QWidget* p) { return MenuWidget::getSplitScreenMenu(p, 57); })
                              << QList<int> {58, 61, 65, 66, 73, 82};
    // The 0 in third place is the entry that opens the split-screen sub-menu. Its own numbers are
    // not listed here, because only the top level is read.
    QTest::newRow("play card") << MenuFactory(MenuWidget::getReviewViewMenu) << QList<int> {11, 12, 0, 18, 19, 15};
    QTest::newRow("speed") << MenuFactory([](QWidget* p) { return MenuWidget::getSpeedTypeMenu(p, false); })
                           << QList<int> {1, 2, 4, 8, 16, 32};
    QTest::newRow("event speed") << MenuFactory([](QWidget* p) { return MenuWidget::getSpeedTypeMenu(p, true); })
                                 << QList<int> {1, 2, 4, 8, 16, 32};
    // The library knows no event types of a device it has never listed.
    QTest::newRow("events of an unknown device")
        << MenuFactory([](QWidget* p) { return MenuWidget::getEventTypeMenu(QStringLiteral("nosuchdevice"), p); })
        << QList<int> {-1};
}

// The menu is a child of the owner on the stack, so it goes when the function returns and needs no
// delete. The text check names the entry's number when it fails, since an empty text could not
// tell which entry it was.
void TestMenuWidget::factoryIds()
{
    QFETCH(MenuFactory, factory);
    QFETCH(QList<int>, ids);
    QWidget owner;
    MenuWidget* menu = factory(&owner);
    QVERIFY(menu);
    QCOMPARE(menu->parent(), &owner);
    QCOMPARE(idsOf(menu), ids);
    for (const QAction* action : menu->actions())
        QVERIFY2(!action->text().isEmpty(), qPrintable(action->data().toString()));
    QVERIFY(menu->width() >= 158);
}

void TestMenuWidget::submenusBelongToTheirMenu()
{
    // Both pointers are QPointers because the test has to see the deletion: they turn null when
    // their object is destroyed. The sub-menu must be a child of the menu, as QMenu does not take
    // ownership of a menu given to an action. With another parent, or none, it would outlive the
    // menu it belongs to.
    QPointer<MenuWidget> menu = MenuWidget::getReviewViewMenu(nullptr);
    QAction* split = menu->getAction(0);
    QVERIFY(split && split->menu());
    QCOMPARE(idsOf(split->menu()), (QList<int> {58, 61, 65, 66, 73, 82}));
    QCOMPARE(split->menu()->parent(), menu.data());
    QPointer<QMenu> submenu = split->menu();
    delete menu;
    QVERIFY(submenu.isNull());
}

// Compares each speed entry's icon with the picture it is made from, pixel by pixel. The picture's
// name is built from the entry's number, so speed 4 is looked up as "bom_speed_4" in one menu and
// "event_play_speed_4" in the other.
void TestMenuWidget::speedIcons()
{
    for (bool eventIcons : {false, true}) {
        std::unique_ptr<MenuWidget> menu(MenuWidget::getSpeedTypeMenu(nullptr, eventIcons));
        for (QAction* action : menu->actions()) {
            const QString name =
                QStringLiteral("%1_%2").arg(eventIcons ? "event_play_speed" : "bom_speed").arg(action->data().toInt());
            const QImage normal = ResUtils::getIconPixmap(name, Normal).toImage();
            QVERIFY2(!normal.isNull(), qPrintable(name));
            // The white glyph's shape, in grey and in the hover blue, so that
            // it shows on the white menu.
            for (const auto& [mode, colour] :
                 {std::pair {QIcon::Normal, QColor("#666666")}, std::pair {QIcon::Active, QColor("#5A80E5")}}) {
                const QImage icon = iconImage(action, mode).convertToFormat(QImage::Format_ARGB32);
                const QImage shape = normal.convertToFormat(QImage::Format_ARGB32);
                // The sizes must agree first, since the loops below use the shape's bounds to read
                // pixels of both images.
                QCOMPARE(icon.size(), shape.size());
                int opaque = 0;
                for (int y = 0; y < shape.height(); ++y)
                    for (int x = 0; x < shape.width(); ++x) {
                        QCOMPARE(qAlpha(icon.pixel(x, y)), qAlpha(shape.pixel(x, y)));
                        // Colour is compared only where the glyph is nearly solid. At low alpha a
                        // premultiplied pixel keeps few distinct colour values, so turning it back
                        // to plain ARGB can move a channel by more than the 2 allowed here. The
                        // alpha itself is compared for every pixel.
                        if (qAlpha(shape.pixel(x, y)) >= 192) {
                            const QRgb pixel = icon.pixel(x, y);
                            QVERIFY(qAbs(qRed(pixel) - colour.red()) <= 2 && qAbs(qGreen(pixel) - colour.green()) <= 2
                                    && qAbs(qBlue(pixel) - colour.blue()) <= 2);
                            ++opaque;
                        }
                    }
                // Without a solid pixel the colour check would never have run, and a fully
                // transparent picture would pass.
                QVERIFY2(opaque > 0, qPrintable(name));
            }
        }
    }
}

// The menu starts 158 px wide and grows with its longest entry, to that text's width plus 50. A
// text of 300 px gives 350. A shorter entry added later leaves the width alone, so it depends on
// the widest entry so far and not on the last one.
void TestMenuWidget::longTextWidens()
{
    MenuWidget menu;
    QCOMPARE(menu.width(), 158);
    menu.addActionItem(QStringLiteral("Short"), 1);
    QCOMPARE(menu.width(), 158);
    const QString longText = QStringLiteral("A rather long entry that needs a wider menu");
    // The text is measured at 16 px with the same helper that gives the expected width, so the
    // test holds for whatever font family the machine has.
    QFont font;
    font.setPixelSize(16);
    const int w = AppLook::textWidth(QFontMetrics(font), longText);
    // Makes sure the text is long enough to widen the menu in this font; otherwise the comparisons
    // below would say nothing about growth.
    QVERIFY(w + 48 > 158);
    menu.addActionItem(longText, 2);
    QCOMPARE(menu.width(), w + 50);
    menu.addActionItem(QStringLiteral("Short again"), 3);
    QCOMPARE(menu.width(), w + 50);

    QCOMPARE(menu.getAction(2)->text(), longText);
    QVERIFY(!menu.getAction(4));
    menu.setActionEnable(2, false);
    QVERIFY(!menu.getAction(2)->isEnabled());
    // No entry has the number 4, so getAction finds null for it. The call has to pass over that
    // quietly, and reaching the end of the test is the check.
    menu.setActionEnable(4, false);
}

namespace {

// The columns of the action's row that hold ink (pixels far from the
// menu's white), as runs [first, last].
QList<QPair<int, int>> inkRuns(QMenu* menu, QAction* action)
{
    // Showing the menu lays out its rows, so its size and the entry's rectangle can be relied on
    // afterwards. The rectangle is read before the menu is hidden, so that it belongs to the same
    // layout as the picture.
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    QImage image(menu->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    menu->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QRect row = menu->actionGeometry(action);
    menu->hide();
    QList<QPair<int, int>> runs;
    // One column at either side and two pixel rows at the top and bottom are left out, so that
    // marks on the entry's very edge do not count as ink.
    for (int x = row.left() + 1; x < row.right(); ++x) {
        bool ink = false;
        for (int y = row.top() + 2; y < row.bottom() - 1 && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 200;
        if (!ink)
            continue;
        // A single blank column does not end a run. With ink up to column 10, ink at 12 extends
        // the run, while ink at 13 starts a new one. Letters therefore usually form several runs,
        // and callers should look at the last ones instead of expecting one run per word.
        if (!runs.isEmpty() && runs.last().second >= x - 2)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

} // namespace

// An entry that opens a sub-menu keeps its text clear of the arrow: the
// card's "Split Screen Switching" ran into it.
void TestMenuWidget::subMenuArrowClearOfText_data()
{
    QTest::addColumn<MenuFactory>("factory");
    QTest::addColumn<QVariant>("data");
    QTest::newRow("card menu, split") << MenuFactory([](QWidget* parent) {
        return MenuWidget::getReviewViewMenu(parent);
    }) << QVariant(0);
    QTest::newRow("long entry, no icons") << MenuFactory([](QWidget* parent) {
        auto* menu = new MenuWidget(parent);
        menu->addActionItem(QStringLiteral("Short"), 1);
        QAction* longer = menu->addActionItem(QStringLiteral("A long entry with a sub-menu of its own"), 2);
        // The sub-menu is made with the outer menu as its parent, so that the two are destroyed
        // together.
        longer->setMenu(MenuWidget::getTimeAxisTypeMenu(menu));
        return menu;
    }) << QVariant(2);
}

// The host owns the menu. The entry must have a sub-menu, or there would be no arrow and the last
// run would be a piece of the text.
void TestMenuWidget::subMenuArrowClearOfText()
{
    QFETCH(MenuFactory, factory);
    QFETCH(QVariant, data);
    QWidget host;
    MenuWidget* menu = factory(&host);
    QAction* action = menu->getAction(data);
    QVERIFY(action && action->menu());
    const QList<QPair<int, int>> runs = inkRuns(menu, action);
    // The text's runs, then the arrow's: 16 px at most, or the text ran
    // into it.
    QVERIFY2(runs.size() >= 2, qPrintable(QString::number(runs.size())));
    QVERIFY2(runs.last().second - runs.last().first < 16,
             qPrintable(QStringLiteral("%1..%2").arg(runs.last().first).arg(runs.last().second)));
    const int arrowLeft = runs.last().first;
    const int textRight = runs.at(runs.size() - 2).second;
    // Measured from the last ink of the text to the first of the arrow: text ending at column 120
    // allows an arrow from column 128 on. Taking the run before the last is enough, because runs
    // are listed from left to right.
    QVERIFY2(arrowLeft - textRight >= 8,
             qPrintable(QStringLiteral("text ends at %1, arrow starts at %2").arg(textRight).arg(arrowLeft)));
    // The arrow is whole, inside the entry.
    QVERIFY(runs.last().second < menu->actionGeometry(action).right() - 4);
}

// A line becomes a row only if it holds exactly one plus sign: "Nowhere" has none and "Twice+1+2"
// has two, so three of the five lines remain. The row shows the whole line, while Qt::UserRole
// keeps the code with its plus, "+86" for "China+86".
void TestMenuWidget::areaCodeRows()
{
    const QString longLine = QStringLiteral("The United Kingdom of Great Britain and Northern Ireland+44");
    std::unique_ptr<MenuWidget> menu(
        MenuWidget::getAreaCodeMenu(nullptr, {QStringLiteral("China+86"), QStringLiteral("Nowhere"),
                                              QStringLiteral("Twice+1+2"), longLine, QStringLiteral("Taiwan+886")}));
    QListWidget* list = menu->listWidget();
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("China+86"), QStringLiteral("+86")},
        {longLine, QStringLiteral("+44")},
        {QStringLiteral("Taiwan+886"), QStringLiteral("+886")},
    };
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(list->item(i)->text(), rows[i].first);
        QCOMPARE(list->item(i)->data(Qt::UserRole).toString(), rows[i].second);
    }
    // The list is as wide as its longest line plus 60 px, and the menu is 11 px wider than the
    // list. A line of 400 px gives 460 and 471. The font is taken from the list itself, so the
    // measure matches what it draws.
    const int widest = QFontMetrics(list->font()).boundingRect(longLine).width() + 60;
    QVERIFY(widest > 200);
    QCOMPARE(list->width(), widest);
    QCOMPARE(menu->width(), widest + 11);

    // The program's own list: every row carries a code.
    std::unique_ptr<MenuWidget> real(MenuWidget::getAreaCodeMenu(nullptr));
    QVERIFY(real->listWidget()->count() > 200);
    for (int i = 0; i < real->listWidget()->count(); ++i)
        QVERIFY(real->listWidget()->item(i)->data(Qt::UserRole).toString().startsWith(QLatin1Char('+')));
}

// setCheckedAction works by triggering the menu's action, so a choice made in code and one made by
// the user reach the button through the same signal. Without a menu there is nothing to trigger,
// and the first call changes nothing.
void TestMenuWidget::buttonFollowsChosenAction()
{
    MenuButton button;
    QSignalSpy changes(&button, &MenuButton::sendCheckedActionChange);
    button.setCheckedAction(60);
    QCOMPARE(changes.count(), 0);

    std::unique_ptr<MenuWidget> menu(MenuWidget::getTimeAxisTypeMenu(nullptr));
    button.setMenu(menu.get());
    QSignalSpy triggered(menu.get(), &QMenu::triggered);
    button.setCheckedAction(120);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 120);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(button.text(), QStringLiteral("2h"));
    QCOMPARE(button.getSelectData().toInt(), 120);

    // No span has the number 7: the button keeps the earlier choice and stays silent.
    button.setCheckedAction(7);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(button.getSelectData().toInt(), 120);

    // A choice made by the user goes the same way.
    menu->getAction(1440)->trigger();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toInt(), 1440);
    QCOMPARE(button.text(), QStringLiteral("24h"));

    // Sets only the text shown. No action is triggered, so listeners hear nothing of it.
    button.setStrData(QStringLiteral("+1"));
    QCOMPARE(button.text(), QStringLiteral("+1"));
    QCOMPARE(changes.count(), 2);
}

// Picking a row does three things: the menu emits sendSelectItem, the menu closes, and the button
// takes the row's code as both its text and its data. The item has been reported by the time
// setCurrentRow returns, while the closing is given time in the event loop.
void TestMenuWidget::buttonTakesAreaCodeSilently()
{
    MenuButton button;
    MenuWidget* menu = MenuWidget::getAreaCodeMenu(&button, {QStringLiteral("China+86"), QStringLiteral("Japan+81")});
    button.setMenu(menu);
    QSignalSpy changes(&button, &MenuButton::sendCheckedActionChange);
    QList<QListWidgetItem*> selected;
    connect(menu, &MenuWidget::sendSelectItem, this, [&selected](QListWidgetItem* item) { selected << item; });
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    menu->listWidget()->setCurrentRow(1);
    QCOMPARE(selected, QList<QListWidgetItem*> {menu->listWidget()->item(1)});
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(button.getSelectData().toString(), QStringLiteral("+81"));
    QCOMPARE(button.text(), QStringLiteral("+81"));
    QCOMPARE(changes.count(), 0);
}

// Setting another menu, or null, cuts the button off from the one before. The old menu is not
// deleted by this: the test goes on triggering its actions to prove that they no longer reach the
// button. The unique_ptrs own both menus throughout.
void TestMenuWidget::buttonReplacesMenu()
{
    MenuButton button;
    std::unique_ptr<MenuWidget> first(MenuWidget::getUserMenu(nullptr));
    std::unique_ptr<MenuWidget> second(MenuWidget::getRecordDownloadTypeMenu(nullptr));
    button.setMenu(first.get());
    button.setMenu(second.get());
    QSignalSpy changes(&button, &MenuButton::sendCheckedActionChange);
    first->getAction(2)->trigger();
    QCOMPARE(changes.count(), 0);
    second->getAction(3)->trigger();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), 3);
    button.setMenu(nullptr);
    second->getAction(1)->trigger();
    QCOMPARE(changes.count(), 1);
}

// A made-when-needed menu: nothing is made while the button only shows;
// the first press makes it once and pops it up, and the choice reaches
// the button as from a menu set directly.
void TestMenuWidget::buttonMakesItsMenuWhenFirstPressed()
{
    QWidget host;
    auto* button = new MenuButton(&host);
    button->setFixedSize(66, 36);
    int made = 0;
    // The maker receives the button and uses it as the menu's parent, so the menu lives as long as
    // the button does. The counter shows how often it ran.
    button->setMenuMaker([&made](MenuButton* owner) {
        ++made;
        return MenuWidget::getAreaCodeMenu(owner, {QStringLiteral("China+86"), QStringLiteral("Japan+81")});
    });
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(made, 0);

    // The press pops the menu up in a loop of its own: the choice is made
    // from within it.
    bool shown = false;
    // The timer has to be started before the press, because mousePress does not return while the
    // menu's loop runs. Choosing a row also closes the menu and so ends that loop. The results go
    // into `shown` and are checked afterwards, since a failed check inside the lambda would only
    // leave the lambda.
    QTimer::singleShot(50, button, [button, &shown] {
        MenuWidget* open = button->menu();
        shown = open != nullptr && open->isVisible();
        if (open != nullptr)
            open->listWidget()->setCurrentRow(1);
    });
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(made, 1);
    QVERIFY(shown);
    MenuWidget* menu = button->menu();
    QVERIFY(menu);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(button->getSelectData().toString(), QStringLiteral("+81"));
    // Asking for the menu again gives the one already made and does not run the maker a second
    // time.
    QCOMPARE(button->menu(), menu);
    QCOMPARE(made, 1);

    // A menu set directly replaces the maker before it ran.
    MenuButton other;
    other.setMenuMaker([&made](MenuButton*) {
        ++made;
        return MenuWidget::getUserMenu(nullptr);
    });
    std::unique_ptr<MenuWidget> direct(MenuWidget::getRecordDownloadTypeMenu(nullptr));
    other.setMenu(direct.get());
    QCOMPARE(other.menu(), direct.get());
    QCOMPARE(made, 1);
}

// The minutes are the entries' numbers in the time-axis menu, and the texts are the names the
// button must show for them.
void TestMenuWidget::buttonShowsChosenTextWhole_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("30min") << 30 << "30min";
    QTest::newRow("12h") << 720 << "12h";
    QTest::newRow("24h") << 1440 << "24h";
}

// The time axis's span button (68 x 22, as the playback page makes it)
// shows the chosen span's name whole: its ink is as wide as the same text
// drawn freely in the button's font, and stays left of the arrow. "30min"
// lost the left half of its "3".
void TestMenuWidget::buttonShowsChosenTextWhole()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QWidget host;
    host.setAutoFillBackground(true);
    auto* button = new MenuButton(&host);
    button->setFixedSize(68, 22);
    std::unique_ptr<MenuWidget> menu(MenuWidget::getTimeAxisTypeMenu(nullptr));
    button->setMenu(menu.get());
    button->setCheckedAction(minutes);
    QCOMPARE(button->text(), text);
    host.resize(button->size());

    // First and last column with a dark pixel, left of `end`; -1 none.
    auto inkColumns = [](const QImage& image, int end) {
        QPair<int, int> ink(-1, -1);
        // One dark pixel is enough for a column, so the rest of it is skipped. With dark pixels in
        // columns 12 to 40 the result is (12, 40), whatever gaps lie between the letters.
        for (int x = 0; x < end; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 160) {
                    if (ink.first < 0)
                        ink.first = x;
                    ink.second = x;
                    break;
                }
        return ink;
    };
    // At 200 px the image leaves room around these short texts, so nothing is cut off and the ink
    // found here is the full width to expect.
    QImage free(200, button->height(), QImage::Format_ARGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(button->font());
    painter.setPen(QColor("#333333"));
    painter.drawText(free.rect(), Qt::AlignCenter, text);
    painter.end();
    const QPair<int, int> whole = inkColumns(free, free.width());

    const QImage shot = grabImage(button);
    // The scan of the button stops before its icon, or the arrow would count as text. For an icon
    // 12 px wide on the 68 px button, columns 0 to 53 are searched.
    const int arrowLeft = shot.width() - button->iconSize().width() - 2;
    const QPair<int, int> shown = inkColumns(shot, arrowLeft);
    QVERIFY(whole.first >= 0 && shown.first >= 0);
    // A faint edge pixel may come or go with the subpixel position.
    QVERIFY2(qAbs((shown.second - shown.first) - (whole.second - whole.first)) <= 1,
             qPrintable(QStringLiteral("%1 columns of ink shown, %2 drawn freely")
                            .arg(shown.second - shown.first + 1)
                            .arg(whole.second - whole.first + 1)));
    // Text running under the arrow would be cut off by the scan and end at its last column, so two
    // blank columns are required before the limit. With the limit at 54, the ink may reach column
    // 51 at most.
    QVERIFY2(shown.second < arrowLeft - 2, qPrintable(QStringLiteral("text up to column %1").arg(shown.second)));
}

WARDEYE_KIT_TEST_MAIN(TestMenuWidget)
#include "tst_menuwidget.moc"
