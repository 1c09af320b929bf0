/*
 * Checks the menus whose entries depend on the devices and groups of a signed-in account.
 * initTestCase signs in once to the simulated world, and the tests then ask MenuWidget for menus
 * by device or group id within that shared session. Entries are compared by number and order, and
 * by text where one number has different meanings. A group added along the way is deleted again by
 * the test that added it, since the session outlives the single test.
 */
#include "../model/ModelSession.h"
#include "AppLook.h"
#include "GroupManager.h"
#include "MenuWidget.h"

#include <QApplication>
#include <QPointer>

#include <memory>

// The menus that ask the device model, on a small simcloud world: cameras
// with a lamp, with an infrared LED only, with neither, and one with event
// types.
namespace {

// The tests refer to these devices by id, so a changed flag here changes which menu a device is
// expected to get. The first camera has both a lamp and an infrared LED, which shows that the lamp
// decides when both are there.
const char* kWorld = R"({
  "accounts": [
    {"userId": "u30000001", "mobile": "86-13700000001", "password": "Wardeye_2026", "nickName": "Menu Owner"}
  ],
  "groups": [{"id": "g1", "name": "Home", "owner": "u30000001", "members": []}],
  "devices": [
    {"id": "MW00000001", "owner": "u30000001", "group": "g1", "name": "Lamp Cam", "lamp": true, "irLed": true,
     "events": [100000, 100001, 100009]},
    {"id": "MW00000002", "owner": "u30000001", "group": "g1", "name": "IR Cam", "lamp": false, "irLed": true},
    {"id": "MW00000003", "owner": "u30000001", "group": "g1", "name": "Dark Cam", "lamp": false, "irLed": false}
  ]
})";

QList<int> menuIdsOf(const QMenu* menu)
{
    QList<int> ids;
    for (const QAction* action : menu->actions())
        ids.append(action->data().toInt());
    return ids;
}

} // namespace

class TestMenuWidgetModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupMenu_data();
    void groupMenu();
    void lightModes_data();
    void lightModes();
    void eventTypes();
    void deviceMenuOwnsItsGroupList();

private:
    std::unique_ptr<ModelSession> m_session;
};

void TestMenuWidgetModel::initTestCase()
{
    m_session = std::make_unique<ModelSession>();
    // Needs the session made just before. If the sign-in fails, QtTest runs none of the test
    // functions, so they need not check for it.
    QVERIFY(ModelSession::loginWorld(kWorld, QStringLiteral("86-13700000001")));
}

void TestMenuWidgetModel::cleanupTestCase()
{
    // The groups are cleared while the session still exists, and only then is the session
    // destroyed.
    GroupManager::clear();
    m_session.reset();
}

// The border lies at 1000, the default group: that id and anything below it, -1 included, give
// entry 54 alone. From 1001 on, 55 comes before it and 56 after it.
void TestMenuWidgetModel::groupMenu_data()
{
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("default group") << 1000 << QList<int> {54};
    QTest::newRow("below the default") << 999 << QList<int> {54};
    QTest::newRow("no group") << -1 << QList<int> {54};
    QTest::newRow("a local group") << 1001 << QList<int> {55, 54, 56};
}

void TestMenuWidgetModel::groupMenu()
{
    QFETCH(int, groupId);
    QFETCH(QList<int>, ids);
    std::unique_ptr<MenuWidget> menu(MenuWidget::getGroupMenu(groupId, nullptr));
    QCOMPARE(menuIdsOf(menu.get()), ids);
}

void TestMenuWidgetModel::lightModes_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("texts");
    // The numbers alone do not tell the modes apart: 1 is "Smart Infrared Mode" with a lamp but
    // "Forced Infrared Mode" without one, and 2 is "Full Color Mode" or "Force Close Mode". The
    // texts are therefore compared too, in the same order.
    QTest::newRow("lamp") << "MW00000001" << QList<int> {0, 1, 2}
                          << QStringList {"Smart Mode", "Smart Infrared Mode", "Full Color Mode"};
    QTest::newRow("infrared LED") << "MW00000002" << QList<int> {0, 2, 1}
                                  << QStringList {"Smart Mode", "Force Close Mode", "Forced Infrared Mode"};
}

void TestMenuWidgetModel::lightModes()
{
    QFETCH(QString, deviceId);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, texts);
    QWidget owner;
    MenuWidget* menu = MenuWidget::getLightModeMenu(deviceId, &owner);
    QVERIFY(menu);
    QCOMPARE(menu->parent(), &owner);
    QCOMPARE(menuIdsOf(menu), ids);
    QStringList shown;
    for (const QAction* action : menu->actions())
        shown << action->text();
    QCOMPARE(shown, texts);
}

void TestMenuWidgetModel::eventTypes()
{
    QWidget owner;
    // A camera with neither light and an unknown device both give null, so callers must check the
    // result. Nothing may be left behind as a child of the owner either.
    QVERIFY(!MenuWidget::getLightModeMenu(QStringLiteral("MW00000003"), &owner));
    QVERIFY(!MenuWidget::getLightModeMenu(QStringLiteral("nosuchdevice"), &owner));
    QVERIFY(owner.findChildren<MenuWidget*>().isEmpty());

    std::unique_ptr<MenuWidget> events(MenuWidget::getEventTypeMenu(QStringLiteral("MW00000001"), nullptr));
    const QList<int> ids = menuIdsOf(events.get());
    QVERIFY(ids.size() > 1);
    // The entry for all events carries -1, stands last and occurs once, after the device's own
    // types.
    QCOMPARE(ids.last(), -1);
    QCOMPARE(ids.count(-1), 1);
    QVERIFY(ids.contains(100000));
    QCOMPARE(events->actions().last()->text(), QStringLiteral("All Events"));
    std::unique_ptr<MenuWidget> none(MenuWidget::getEventTypeMenu(QStringLiteral("MW00000003"), nullptr));
    QCOMPARE(menuIdsOf(none.get()).last(), -1);
}

void TestMenuWidgetModel::deviceMenuOwnsItsGroupList()
{
    // The group is made with the id -1, and addGroup writes the new id into the object. The later
    // comparisons use that id, because its value is not fixed beforehand.
    GroupInfo yard(-1, QStringLiteral("Yard"));
    QVERIFY(GroupManager::getInstance()->addGroup(yard));
    QVERIFY(yard.id > 1000);

    std::unique_ptr<MenuWidget> list(MenuWidget::getGroupListMenu(nullptr));
    QCOMPARE(menuIdsOf(list.get()), (QList<int> {1000, yard.id}));
    QCOMPARE(list->actions().at(1)->text(), QStringLiteral("Yard"));
    QCOMPARE(list->defaultAction(), list->actions().first());

    QWidget tree;
    // Repeated, because menus left behind by earlier clicks would pile up under the tree; the
    // search after the loop would find them.
    for (int click = 0; click < 3; ++click) {
        QPointer<MenuWidget> menu = MenuWidget::getDeviceMenu(&tree);
        QCOMPARE(menuIdsOf(menu), (QList<int> {50, 0, 52, 53}));
        QMenu* groups = menu->getAction(0)->menu();
        QVERIFY(groups);
        QCOMPARE(menuIdsOf(groups), (QList<int> {1000, yard.id}));
        QPointer<QMenu> submenu = groups;
        // The tree drops each right-click's menu; its submenu goes with it.
        delete menu;
        QVERIFY(submenu.isNull());
    }
    QVERIFY(tree.findChildren<QMenu*>().isEmpty());
    QVERIFY(GroupManager::getInstance()->deleteGroup(yard.id));
}

WARDEYE_QTEST_ENTRY(TestMenuWidgetModel)(int argc, char** argv)
{
    // The application must exist before any widget, and the style is set up before the tests
    // measure or build menus.
    QApplication app(argc, argv);
    AppLook::installStyle();
    AppLook::initStyleSheet();
    TestMenuWidgetModel tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_menuwidget_model.moc"
