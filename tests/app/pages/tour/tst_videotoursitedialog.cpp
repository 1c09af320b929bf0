// The tour settings dialog on the tour manager: what an opening shows, the
// validation of a switched-on tour, the order in which a confirmation
// applies, the window miniature, and the device choice through the modal
// selection dialog.
#include "TourTestWorld.h"

#include "BasicPushButton.h"
#include "ReviewPlayerManager.h"
#include "SlidingButton.h"
#include "SpinLineEdit.h"
#include "TourDeviceSelectionItemWidget.h"
#include "TourDeviceSelectionListWidget.h"
#include "TourWindowSelectionWidget.h"
#include "VideoTourDeviceSelectionDialog.h"
#include "VideoTourManager.h"
#include "VideoTourSiteButton.h"
#include "VideoTourSiteDialog.h"

#include "AppLook.h"

#include <QLabel>
#include <QTranslator>

#include <QAbstractButton>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// Works on the real tour manager, a singleton that outlives each test, and records what it does as
// text in m_log. init() puts the manager back to a known state and builds a new dialog.
// chooseDevices(), setWindows() and confirm() then take the user's part, and the tests compare the
// manager's state, the toasts and the log with what should follow.
class TestVideoTourSiteDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void openingShowsTheRunningTourButNoChoice();
    void switchedOnTourIsValidated_data();
    void switchedOnTourIsValidated();
    void confirmationStopsStoresAndRestartsInOrder();
    void switchOffStopsWithoutValidation();
    void intervalIsBroughtIntoRangeOnConfirmation_data();
    void intervalIsBroughtIntoRangeOnConfirmation();
    void miniatureFollowsTheGridLayout_data();
    void miniatureFollowsTheGridLayout();
    void devicesAreChosenInTheModalSelection();
    void siteButtonDrawsItsIconRightOfADivider();
    void siteButtonMadeASquareShowsItsIconAlone();
    void rowLabelsClearOfTheirFields_data();
    void rowLabelsClearOfTheirFields();

private:
    // Chooses devices 1..count as the selection dialog would.
    void chooseDevices(int count);
    // Checks exactly these windows and unchecks the others. The list has to be in the order in
    // which getCardList() reports them, because the two are compared.
    void setWindows(const QList<int>& indexes);
    QStringList cams(int count) const;
    // Confirms; true when the dialog closed as accepted.
    bool confirm();

    TourTestWorld m_world;
    // Not owned. Stays null when the world fails to start, as initTestCase() then returns early.
    VideoTourManager* m_tours = nullptr;
    std::unique_ptr<VideoTourSiteDialog> m_dialog;
    // What the manager did, in order: "stop <id>", "cards <indexes>",
    // "remove <id>".
    QStringList m_log;
    // Context object of the connections made in initTestCase(). Being declared last, it is
    // destroyed first, which cuts the connections before the m_log they write to goes away.
    QObject m_listener;
};

void TestVideoTourSiteDialog::initTestCase()
{
    QVERIFY(m_world.start());
    m_tours = VideoTourManager::getInstance();
    // The grid's part: log which windows the manager asks for.
    connect(m_tours, &VideoTourManager::sendGetPlayCardList, &m_listener, [this](const QList<int>& indexes) {
        QStringList texts;
        for (int index : indexes)
            texts.append(QString::number(index));
        m_log.append(QStringLiteral("cards ") + texts.join(QLatin1Char(',')));
        // The signal has a return type, and this value goes back to the manager as the answer:
        // here, always an empty list of cards.
        return QList<int>();
    });
    connect(m_tours, &VideoTourManager::sendRemovePlay, &m_listener,
            [this](const QString& id) { m_log.append(QStringLiteral("remove ") + id); });
    connect(ReviewPlayerManager::getInstance(), &ReviewPlayerManager::sendDeviceTourState, &m_listener,
            [this](const QString& id, bool touring) {
                // Only the end of touring is logged. A start leaves no entry, so the expected logs
                // hold no line for it.
                if (!touring)
                    m_log.append(QStringLiteral("stop ") + id);
            });
}

void TestVideoTourSiteDialog::cleanupTestCase()
{
    // Qt Test runs this function even when initTestCase() failed, and m_tours may then be null.
    if (m_tours) {
        // The tour ends and its device list is emptied while the world still runs, so the
        // singleton keeps no ids of an account that is gone.
        m_tours->stopTour();
        m_tours->setPlayDeviceList({});
    }
    m_world.stop();
}

// Each row's label shows whole and ends at least 8 px before what it names,
// in each language: "Tour Positions:" ran into the window grid.
void TestVideoTourSiteDialog::rowLabelsClearOfTheirFields_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("simplified Chinese") << QStringLiteral("zh_CN");
    QTest::newRow("traditional Chinese") << QStringLiteral("zh_TW");
}

void TestVideoTourSiteDialog::rowLabelsClearOfTheirFields()
{
    QFETCH(QString, language);
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/Trans/Translation/language_%1.qm").arg(language)));
    // Installed only while the dialog is built: its texts are made in this language, and the other
    // tests, which compare English texts, are not touched.
    QCoreApplication::installTranslator(&catalogue);
    VideoTourSiteDialog dialog;
    QCoreApplication::removeTranslator(&catalogue);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // One field for each labelled row. A widget that is not found is null here and fails at the
    // first check in the loop.
    QList<QWidget*> fields = {dialog.findChild<QWidget*>(QStringLiteral("tourSwitch")),
                              dialog.findChild<QWidget*>(QStringLiteral("intervalEdit")),
                              dialog.findChild<TourWindowSelectionWidget*>(),
                              dialog.findChild<QWidget*>(QStringLiteral("deviceBtn"))};
    int checked = 0;
    for (QWidget* field : fields) {
        QVERIFY(field);
        // Fields and labels may have different parents, so both are brought into the dialog's
        // coordinates before they are compared.
        const QRect at(field->mapTo(&dialog, QPoint()), field->size());
        // The label of the row: the label left of the field whose top is at
        // most as low as the field's middle.
        const QLabel* label = nullptr;
        for (const QLabel* candidate : dialog.findChildren<QLabel*>()) {
            const QRect box(candidate->mapTo(&dialog, QPoint()), candidate->size());
            // A label may reach up to 3 px past the field's left edge and still be taken as its
            // label, so a slight overrun is reported by the distance check below with its numbers.
            // The limit of 60 on the left edge keeps to labels that start at the dialog's left
            // side.
            if (candidate->isVisible() && box.right() < at.left() + 4 && box.left() < 60 && box.top() <= at.center().y()
                && box.bottom() >= at.top())
                label = candidate;
        }
        QVERIFY2(label, field->metaObject()->className());
        const QRect box(label->mapTo(&dialog, QPoint()), label->size());
        // A label narrower than its text in its own font would show it cut off.
        QVERIFY2(label->width() >= AppLook::textWidth(QFontMetrics(label->font()), label->text()),
                 qPrintable(label->text()));
        // With a field starting at 120, a label may end at 112 at the latest; one ending at 113
        // fails.
        QVERIFY2(box.right() + 8 <= at.left(), qPrintable(QStringLiteral("%1 ends at %2, its field starts at %3")
                                                              .arg(label->text())
                                                              .arg(box.right())
                                                              .arg(at.left())));
        ++checked;
    }
    QCOMPARE(checked, 4);
    // The note under the window grid stands below it, not over it.
    const auto* grid = dialog.findChild<TourWindowSelectionWidget*>();
    // The first y below the grid: its top plus its height, in the dialog's coordinates.
    const int gridBottom = grid->mapTo(&dialog, QPoint(0, grid->height())).y();
    for (const QLabel* note : dialog.findChildren<QLabel*>()) {
        const QRect box(note->mapTo(&dialog, QPoint()), note->size());
        // Picks labels starting below the grid's top and less than 40 px under its bottom. With a
        // grid from 100 to 200, one at 150 is picked and fails, one at 205 passes, and one at 240
        // is not looked at.
        if (note->isVisible() && box.top() > grid->mapTo(&dialog, QPoint()).y() && box.left() >= grid->x() - 4
            && box.top() < gridBottom + 40)
            QVERIFY2(box.top() >= gridBottom, qPrintable(QStringLiteral("%1 at %2, the grid ends at %3, dialog %4")
                                                             .arg(note->text())
                                                             .arg(box.top())
                                                             .arg(gridBottom)
                                                             .arg(dialog.height())));
    }
    // The dialog still fits its 578 px.
    QVERIFY(dialog.width() <= 578);
}

void TestVideoTourSiteDialog::init()
{
    // This comes before the dialog is made, because the dialog takes its opening values from the
    // manager.
    m_tours->stopTour();
    m_tours->setPlayDeviceList({});
    m_tours->setTourInterval(15);
    m_dialog = std::make_unique<VideoTourSiteDialog>();
    // Four windows, with indexes 0 to 3, which is as far as the tests below choose.
    m_dialog->setSplitMode(SplitScreen_4);
    // Cleared last, since stopping a tour left by the test before writes "stop" entries of its
    // own.
    m_log.clear();
}

void TestVideoTourSiteDialog::cleanup()
{
    m_dialog.reset();
    // The texts are dropped; the call is made to close the toasts, which the next test would
    // otherwise read as its own.
    TourTestWorld::takeToasts();
}

QStringList TestVideoTourSiteDialog::cams(int count) const
{
    QStringList ids;
    for (int n = 1; n <= count; ++n)
        ids.append(TourTestWorld::cam(n));
    return ids;
}

void TestVideoTourSiteDialog::chooseDevices(int count)
{
    // The selection runs modally: a timer does the user's part.
    bool seen = false;
    // onDeviceBtnClicked() does not return until the selection closes, so this is queued
    // beforehand and fires inside the modal event loop. If no selection is open by then, seen
    // stays false and the check at the end fails.
    QTimer::singleShot(0, this, [&] {
        auto* selection = qobject_cast<VideoTourDeviceSelectionDialog*>(QApplication::activeModalWidget());
        if (!selection)
            return;
        seen = true;
        // A page of 50 holds all 23 cameras, so the loop over rows() reaches each of them without
        // paging.
        selection->table()->setPageSize(50);
        // Sets rows both ways, so the new choice replaces an earlier one and is not added to it.
        for (TourDeviceSelectionItemWidget* row : selection->table()->rows())
            row->setChecked(cams(count).contains(row->deviceId()));
        selection->accept();
    });
    m_dialog->onDeviceBtnClicked();
    QVERIFY(seen);
}

void TestVideoTourSiteDialog::setWindows(const QList<int>& indexes)
{
    auto* picker = m_dialog->findChild<TourWindowSelectionWidget*>();
    // Cells are told apart by their "index" property, which is the window's number, and not by the
    // order in which findChildren() returns them.
    for (auto* cell : picker->findChildren<QAbstractButton*>())
        cell->setChecked(indexes.contains(cell->property("index").toInt()));
    QCOMPARE(picker->getCardList(), indexes);
}

bool TestVideoTourSiteDialog::confirm()
{
    m_dialog->show();
    // Resets the result so that Accepted can only come from the click below, not from an earlier
    // confirmation.
    m_dialog->setResult(QDialog::Rejected);
    for (auto* button : m_dialog->findChildren<BasicPushButton*>()) {
        // The confirm button is known by its label, translated in the context of BaseDialog, where
        // the text belongs.
        if (button->text() == QCoreApplication::translate("BaseDialog", "btn_text_confirm")) {
            button->click();
            break;
        }
    }
    return m_dialog->result() == QDialog::Accepted && !m_dialog->isVisible();
}

void TestVideoTourSiteDialog::openingShowsTheRunningTourButNoChoice()
{
    m_tours->setTourInterval(40);
    m_tours->setPlayDeviceList(cams(2));
    m_tours->startTour();
    // A second dialog is made here because m_dialog was built in init(), before this tour was
    // running.
    VideoTourSiteDialog dialog;
    dialog.setSplitMode(SplitScreen_9);
    QVERIFY(dialog.findChild<SlidingButton*>("tourSwitch")->isToggled());
    QCOMPARE(dialog.findChild<SpinLineEdit*>("intervalEdit")->getValue(), 40);
    // Nine windows are offered and the first is checked from the start. The two devices of the
    // running tour are not taken over as a choice.
    QCOMPARE(dialog.findChild<TourWindowSelectionWidget*>()->getCardList(), QList<int> {0});
    QVERIFY(dialog.checkedDevices().isEmpty());
    QCOMPARE(dialog.findChild<BasicPushButton*>("deviceBtn")->text(), QStringLiteral("Please select a device"));
}

void TestVideoTourSiteDialog::switchedOnTourIsValidated_data()
{
    QTest::addColumn<QList<int>>("windows");
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("toast");
    QTest::newRow("no window") << QList<int> {} << 3 << QStringLiteral("No patrol position selected");
    QTest::newRow("no device") << QList<int> {0} << 0 << QStringLiteral("Patrol equipment not selected");
    // With both missing, only the window is named: windows are checked before devices, and one
    // toast is shown.
    QTest::newRow("no window and no device") << QList<int> {} << 0 << QStringLiteral("No patrol position selected");
    QTest::newRow("more windows than devices")
        << QList<int> {0, 1, 2, 3} << 3
        << QStringLiteral("The number of patrol devices cannot be less than the number of patrol locations");
    // Four devices for four windows is the lowest number accepted. An empty toast text marks a row
    // whose confirmation goes through.
    QTest::newRow("as many devices as windows") << QList<int> {0, 1, 2, 3} << 4 << QString();
}

void TestVideoTourSiteDialog::switchedOnTourIsValidated()
{
    QFETCH(QList<int>, windows);
    QFETCH(int, devices);
    QFETCH(QString, toast);
    // A tour runs already: a refused confirmation leaves it alone.
    m_tours->setPlayDeviceList(cams(1));
    m_tours->startTour();
    m_log.clear();
    m_dialog->findChild<SlidingButton*>("tourSwitch")->setToggled(true);
    // Differs from the 15 set in init(), so the interval found afterwards tells whether the
    // confirmation was applied.
    m_dialog->findChild<SpinLineEdit*>("intervalEdit")->setValue(30);
    setWindows(windows);
    if (devices > 0)
        chooseDevices(devices);

    const bool closed = confirm();
    QCOMPARE(closed, toast.isEmpty());
    QCOMPARE(TourTestWorld::takeToasts(), toast.isEmpty() ? QStringList() : QStringList {toast});
    // True in both cases: either the old tour goes on, or the new one has taken its place.
    QVERIFY(m_tours->getTourState());
    QCOMPARE(m_tours->getTourInterval(), toast.isEmpty() ? 30 : 15);
    QCOMPARE(m_tours->getPlayDeviceList(), toast.isEmpty() ? cams(devices) : cams(1));
    if (!toast.isEmpty())
        QVERIFY(m_log.isEmpty());
}

void TestVideoTourSiteDialog::confirmationStopsStoresAndRestartsInOrder()
{
    // Camera 20 is not among the new devices 1 to 3, so its "stop" entry can only come from the
    // old tour.
    m_tours->setPlayDeviceList({TourTestWorld::cam(20)});
    m_tours->startTour();
    m_log.clear();
    m_dialog->findChild<SlidingButton*>("tourSwitch")->setToggled(true);
    m_dialog->findChild<SpinLineEdit*>("intervalEdit")->setValue(60);
    setWindows({1, 3});
    chooseDevices(3);
    QCOMPARE(m_dialog->findChild<BasicPushButton*>("deviceBtn")->text(), QStringLiteral("3 units have been selected"));
    QVERIFY(confirm());
    // The old tour ends before the new one asks for its windows and closes
    // its devices' cards.
    QCOMPARE(m_tours->getPlayDeviceList(), cams(3));
    // Five entries in all: "stop" for camera 20, "cards 1,3" for the chosen windows, then "remove"
    // for cameras 1, 2 and 3.
    QStringList expected {QStringLiteral("stop ") + TourTestWorld::cam(20), QStringLiteral("cards 1,3")};
    for (const QString& id : cams(3))
        expected.append(QStringLiteral("remove ") + id);
    QCOMPARE(m_log, expected);
    QVERIFY(m_tours->getTourState());
    QCOMPARE(m_tours->getTourInterval(), 60);
    // A confirmed interval goes to the configuration as well as to the manager.
    QCOMPARE(ConfigManager::getInstance()->getVideoTourInterval(), 60);
}

void TestVideoTourSiteDialog::switchOffStopsWithoutValidation()
{
    m_tours->setPlayDeviceList(cams(2));
    m_tours->startTour();
    m_dialog->findChild<SlidingButton*>("tourSwitch")->setToggled(false);
    m_dialog->findChild<SpinLineEdit*>("intervalEdit")->setValue(90);
    // No window and no device would be refused with the switch on; with it off, neither is asked
    // for.
    setWindows({});
    m_log.clear();
    QVERIFY(confirm());
    QVERIFY(TourTestWorld::takeToasts().isEmpty());
    QVERIFY(!m_tours->getTourState());
    // The interval is stored even though the confirmation ends the tour.
    QCOMPARE(m_tours->getTourInterval(), 90);
    // One entry for each device of the old tour, in the order of its list.
    QCOMPARE(m_log, (QStringList {QStringLiteral("stop ") + TourTestWorld::cam(1),
                                  QStringLiteral("stop ") + TourTestWorld::cam(2)}));
}

void TestVideoTourSiteDialog::intervalIsBroughtIntoRangeOnConfirmation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty takes the default") << QString() << 15;
    QTest::newRow("below the range") << QStringLiteral("3") << 5;
    QTest::newRow("in range") << QStringLiteral("120") << 120;
}

void TestVideoTourSiteDialog::intervalIsBroughtIntoRangeOnConfirmation()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // None of the rows expects 600, so each result must have been stored by the confirmation and
    // cannot be left over.
    m_tours->setTourInterval(600);
    // Typed without leaving the field: the click on OK need not take its
    // focus.
    m_dialog->findChild<SpinLineEdit*>("intervalEdit")->lineEdit()->setText(typed);
    // Goes through without windows or devices being chosen, since init() stopped the tour and the
    // switch is therefore off.
    QVERIFY(confirm());
    QCOMPARE(m_tours->getTourInterval(), stored);
}

void TestVideoTourSiteDialog::miniatureFollowsTheGridLayout_data()
{
    QTest::addColumn<int>("mode");
    // Row, column, row span and column span of each cell in index order.
    QTest::addColumn<QList<QList<int>>>("places");
    QTest::newRow("one") << 1 << QList<QList<int>> {{0, 0, 1, 1}};
    QTest::newRow("four") << 4 << QList<QList<int>> {{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
    // Window 0 fills three rows by three columns. Windows 1 to 4 go down the right column, and 5
    // to 7 come back along the bottom row from right to left.
    QTest::newRow("eight") << 8 << QList<QList<int>> {{0, 0, 3, 3}, {0, 3, 1, 1}, {1, 3, 1, 1}, {2, 3, 1, 1},
                                                      {3, 3, 1, 1}, {3, 2, 1, 1}, {3, 1, 1, 1}, {3, 0, 1, 1}};
    QList<QList<int>> sixteen;
    // Row by row from the top left: index 6 gives row 6 / 4 = 1 and column 6 % 4 = 2.
    for (int i = 0; i < 16; ++i)
        sixteen.append({i / 4, i % 4, 1, 1});
    QTest::newRow("sixteen") << 16 << sixteen;
}

void TestVideoTourSiteDialog::miniatureFollowsTheGridLayout()
{
    QFETCH(int, mode);
    QFETCH(QList<QList<int>>, places);
    TourWindowSelectionWidget picker;
    // A layout shown before leaves nothing behind.
    picker.setSplitMode(SplitScreen_25);
    picker.setSplitMode(static_cast<SplitScreenMode>(mode));
    auto* grid = qobject_cast<QGridLayout*>(picker.layout());
    QCOMPARE(grid->count(), mode);
    // Counts the child buttons apart from the layout, so a cell taken out of the layout but not
    // deleted would be noticed.
    QCOMPARE(picker.findChildren<QAbstractButton*>().size(), mode);
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* cell = grid->itemAt(i)->widget();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        // The expected place is looked up by the cell's own index, since the layout need not hold
        // the cells in window order.
        QCOMPARE((QList<int> {row, column, rowSpan, columnSpan}), places.at(cell->property("index").toInt()));
    }
    QCOMPARE(picker.getCardList(), QList<int> {0});
}

void TestVideoTourSiteDialog::devicesAreChosenInTheModalSelection()
{
    auto* button = m_dialog->findChild<BasicPushButton*>("deviceBtn");
    chooseDevices(2);
    QCOMPARE(m_dialog->checkedDevices(), cams(2));
    QCOMPARE(button->text(), QStringLiteral("2 units have been selected"));

    // The next opening starts with that choice checked; cancelling keeps it.
    bool preset = false;
    QTimer::singleShot(0, this, [&] {
        auto* selection = qobject_cast<VideoTourDeviceSelectionDialog*>(QApplication::activeModalWidget());
        if (!selection)
            return;
        QStringList shown;
        for (TourDeviceSelectionItemWidget* row : selection->table()->rows())
            if (row->isChecked())
                shown.append(row->deviceId());
        // Cameras 1 and 2 are on the first page, so the rows on show are enough to see the earlier
        // choice.
        preset = shown == cams(2);
        // Row 5 is camera 6. Checking it before reject() makes a real change that cancelling has
        // to throw away.
        selection->table()->rows().at(5)->setChecked(true);
        selection->reject();
    });
    m_dialog->onDeviceBtnClicked();
    QVERIFY(preset);
    QCOMPARE(m_dialog->checkedDevices(), cams(2));
    QCOMPARE(button->text(), QStringLiteral("2 units have been selected"));
}

void TestVideoTourSiteDialog::siteButtonDrawsItsIconRightOfADivider()
{
    VideoTourSiteButton button(QStringLiteral("site_video_tour"));
    button.setAdaptiveSize(false);
    button.setText(QStringLiteral("Video Tour"));
    button.setIconSize(18, 18);
    button.setBorderColor(QColor(Qt::red), 1);
    button.setSpacing(1);
    button.setFixedSize(120, 36);
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // render() paints the button into the image without showing it, so the pixels can be read
    // directly.
    button.render(&image);
    // The divider at x = width - height - 1, the whole height.
    for (int y = 0; y < button.height(); y += 5) {
        const QColor divider = image.pixelColor(120 - 36 - 1, y);
        // White has equal red and green, a difference of 0. The margin of 100 accepts a red line
        // that is somewhat blended, but not the background.
        QVERIFY2(divider.red() - divider.green() > 100, qPrintable(divider.name()));
    }
    // The icon is painted inside the right square.
    bool painted = false;
    // An 18 px icon centred in the 36 px square leaves (36 - 18) / 2 = 9 px on each side: x from
    // 93 to 110 and y from 9 to 26. The pixel at (117, 3), near the square's corner, stands for
    // the background.
    for (int x = 120 - 27; x < 120 - 9; ++x)
        for (int y = 9; y < 27; ++y)
            painted = painted || image.pixelColor(x, y) != image.pixelColor(120 - 3, 3);
    QVERIFY(painted);
}

// Made a square by a narrow tool bar, the button stays one, with its icon
// and its tool tip, whatever its text would need.
void TestVideoTourSiteDialog::siteButtonMadeASquareShowsItsIconAlone()
{
    VideoTourSiteButton button(QStringLiteral("site_video_tour"));
    button.setText(QStringLiteral("Video Tour"));
    button.setToolTip(QStringLiteral("Patrol Settings"));
    button.setIconSize(18, 18);
    button.setBorderColor(QColor(Qt::red), 1);
    button.setFixedSize(120, 36);
    // Only the width is narrowed, after text and full size are set, so a button that still made
    // room for its text would come out wider than 36.
    button.setFixedWidth(36);
    QCOMPARE(button.size(), QSize(36, 36));
    QCOMPARE(button.toolTip(), QStringLiteral("Patrol Settings"));
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    bool painted = false;
    // The button is now the square itself, so the icon's 18 px run from 9 to 26 both ways, with
    // (3, 3) as background.
    for (int x = 9; x < 27; ++x)
        for (int y = 9; y < 27; ++y)
            painted = painted || image.pixelColor(x, y) != image.pixelColor(3, 3);
    QVERIFY(painted);
}

QTEST_MAIN(TestVideoTourSiteDialog)
#include "tst_videotoursitedialog.moc"
