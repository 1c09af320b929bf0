// The tour device selection over an account of 23 cameras: paging, checks
// that survive paging, filtering and searching, select-all of one page, the
// search rules and the state column.
#include "TourTestWorld.h"

#include "BasicPushButton.h"
#include "DeviceListFailureView.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "TourDeviceSelectionItemWidget.h"
#include "TourDeviceSelectionListWidget.h"
#include "VideoTourDeviceSelectionDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Runs the dialog against one world that is started once, while init() gives each test a new
// dialog, so checks, filters and pages do not carry over. Changes to the model do carry over. Qt
// Test calls the slots in the order declared here, and the test that removes a camera stands near
// the end because those before it count on 23.
class TestVideoTourDeviceSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void twentyThreeDevicesMakeThreePages();
    void checksSurvivePagingFilteringAndSearch();
    void selectAllChecksOnlyTheShownPage();
    void searchMatchesNamePartsAndWholeIds_data();
    void searchMatchesNamePartsAndWholeIds();
    void oneClickOnSearchSearchesWhileSuggestionsShow();
    void pageSizeAndPageFieldChoosePages();
    void everyStateCanBeChosen();
    void doubleClickTogglesTheRow();
    void removedDeviceReloadsAndStaysChecked();
    void anUnreadListShowsItsFailureUntilItArrives();

private:
    QStringList shownIds() const;
    TourDeviceSelectionItemWidget* row(const QString& deviceId) const;
    // Looks a widget up by type and object name together, so the object names inside the dialog
    // are part of what these tests rely on.
    template <typename T>
    T* child(const char* name) const
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }

    TourTestWorld m_world;
    std::unique_ptr<VideoTourDeviceSelectionDialog> m_dialog;
    // Borrowed from m_dialog in init() and good only while that dialog lives. The last test resets
    // m_dialog and works on the table of its own dialog instead.
    TourDeviceSelectionListWidget* m_table = nullptr;
    int m_localGroup = -1;
};

void TestVideoTourDeviceSelectionDialog::initTestCase()
{
    QVERIFY(m_world.start());
    // A local group with cameras 11 to 15, for the group filter.
    GroupInfo yard(-1, QStringLiteral("Yard"));
    QVERIFY(GroupManager::getInstance()->addGroup(yard));
    // Read back only after addGroup(): the group is built with the id -1, and the filter test
    // finds its combo box entry by the id kept here.
    m_localGroup = yard.id;
    QStringList ids;
    for (int n = 11; n <= 15; ++n)
        ids.append(TourTestWorld::cam(n));
    DeviceManager::getInstance()->switchGroup(ids, m_localGroup);
}

void TestVideoTourDeviceSelectionDialog::cleanupTestCase()
{
    // cleanup() has already destroyed the last test's dialog by now, so no dialog is left looking
    // at the model as it goes.
    m_world.stop();
}

void TestVideoTourDeviceSelectionDialog::init()
{
    m_dialog = std::make_unique<VideoTourDeviceSelectionDialog>();
    m_table = m_dialog->table();
}

void TestVideoTourDeviceSelectionDialog::cleanup()
{
    m_dialog.reset();
}

QStringList TestVideoTourDeviceSelectionDialog::shownIds() const
{
    // Covers the page on show only, in the order of rows(). With the first page of ten, that is
    // cameras 1 to 10.
    QStringList ids;
    for (TourDeviceSelectionItemWidget* item : m_table->rows())
        ids.append(item->property("deviceId").toString());
    return ids;
}

TourDeviceSelectionItemWidget* TestVideoTourDeviceSelectionDialog::row(const QString& deviceId) const
{
    for (TourDeviceSelectionItemWidget* item : m_table->rows())
        if (item->deviceId() == deviceId)
            return item;
    // Null means the camera is not on the page on show, so a test has to turn to its page before
    // using the result. The removal test relies on the null.
    return nullptr;
}

void TestVideoTourDeviceSelectionDialog::twentyThreeDevicesMakeThreePages()
{
    QCOMPARE(child<QLabel>("totalLabel")->text(), QStringLiteral("A total of 23 item"));
    auto* pre = child<IconButton>("preBtn");
    auto* next = child<IconButton>("nextBtn");
    // 23 devices at ten a page make 10 + 10 + 3 rows. The index counts from 0 and the label from
    // 1, and page index 2 starts with camera 2 * 10 + 1 = 21.
    const QList<int> rowsOnPage = {10, 10, 3};
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(m_table->pageIndex(), page);
        QCOMPARE(child<QLabel>("pageLabel")->text(), QString::number(page + 1));
        QCOMPARE(m_table->rows().size(), rowsOnPage[page]);
        QCOMPARE(shownIds().first(), TourTestWorld::cam(page * 10 + 1));
        QCOMPARE(pre->isEnabled(), page > 0);
        QCOMPARE(next->isEnabled(), page < 2);
        if (page < 2)
            next->click();
    }
    // Called as a slot because the button is disabled on the last page: the paging itself has to
    // stop at index 2, whatever the button allows.
    m_table->onNextPageBtnClicked();
    QCOMPARE(m_table->pageIndex(), 2);
    for (int page = 1; page >= 0; --page) {
        pre->click();
        QCOMPARE(m_table->pageIndex(), page);
    }
    // The same limit at the other end: from index 0 the slot must not go to -1.
    m_table->onPrePageBtnClicked();
    QCOMPARE(m_table->pageIndex(), 0);
}

void TestVideoTourDeviceSelectionDialog::checksSurvivePagingFilteringAndSearch()
{
    const QString first = TourTestWorld::cam(2);
    const QString second = TourTestWorld::cam(7);
    row(first)->setChecked(true);
    row(second)->setChecked(true);
    m_table->onNextPageBtnClicked();
    const QString third = TourTestWorld::cam(12);
    row(third)->setChecked(true);
    m_table->onPrePageBtnClicked();
    // The row is looked up again after each change of page or filter, since a rebuilt page has
    // other row widgets than those checked before.
    QVERIFY(row(first)->isChecked());
    QVERIFY(row(second)->isChecked());
    QVERIFY(!row(TourTestWorld::cam(1))->isChecked());

    // The local group holds cameras 11 to 15.
    QComboBox* groups = m_dialog->groupBox();
    // The entry is found by the group id stored as its data, so the test does not depend on where
    // the group stands in the box.
    groups->setCurrentIndex(groups->findData(m_localGroup));
    QCOMPARE(shownIds().size(), 5);
    QVERIFY(row(third)->isChecked());
    QVERIFY(!row(TourTestWorld::cam(11))->isChecked());
    // Entry 0 lifts the group filter, which is why the count returns to 23.
    groups->setCurrentIndex(0);
    QCOMPARE(m_table->deviceCount(), TourTestWorld::kCount);
    QVERIFY(row(first)->isChecked());

    m_dialog->searchEdit()->setText(QStringLiteral("Cam 0"));
    m_dialog->onSearchBtnClicked();
    // "Cam 0" is part of "Cam 01" to "Cam 09" only; from camera 10 on, another digit follows the
    // space.
    QCOMPARE(m_table->deviceCount(), 9);
    QVERIFY(row(second)->isChecked());
    m_dialog->onResetBtnClicked();
    QVERIFY(m_dialog->searchEdit()->text().isEmpty());
    QCOMPARE(m_table->deviceCount(), TourTestWorld::kCount);
    QVERIFY(row(first)->isChecked());

    // Camera 12 counts although it is on page 2 and page 1 is on show: the choice is wider than
    // the visible rows.
    QCOMPARE(m_dialog->getCheckedDevice(), (QStringList {first, second, third}));
}

void TestVideoTourDeviceSelectionDialog::selectAllChecksOnlyTheShownPage()
{
    // Checked on page 1 before the select-all on page 2, to show that the box neither drops nor
    // misses choices made elsewhere.
    const QString kept = TourTestWorld::cam(1);
    row(kept)->setChecked(true);
    m_table->onNextPageBtnClicked();
    auto* all = child<IconButton>("allSelectBtn");
    QVERIFY(!all->isChecked());
    all->click();
    QVERIFY(all->isChecked());
    QStringList expected = shownIds();
    expected.append(kept);
    // Cameras 11 to 20 with camera 1 appended. QCOMPARE also compares the order, and sorting moves
    // camera 1 to the front, where getCheckedDevice() reports it.
    expected.sort();
    QCOMPARE(m_dialog->getCheckedDevice(), expected);

    // Nine of ten rows are left checked, so both the header box and isAllChecked() have to turn
    // false.
    row(TourTestWorld::cam(14))->setChecked(false);
    QVERIFY(!all->isChecked());
    QVERIFY(!m_table->isAllChecked());
    // Checking the last one makes the page whole again.
    row(TourTestWorld::cam(14))->setChecked(true);
    QVERIFY(all->isChecked());

    // The box is checked at this point, so the click clears the ten rows of page 2 and leaves
    // camera 1 on page 1 alone.
    all->click();
    QCOMPARE(m_dialog->getCheckedDevice(), QStringList {kept});
    // A rebuilt page shows the box as its rows stand: page 1 starts with
    // its first row checked only, then with all of them.
    m_table->onPrePageBtnClicked();
    QVERIFY(!all->isChecked());
    m_table->setCheckedDevice(shownIds());
    m_table->onNextPageBtnClicked();
    m_table->onPrePageBtnClicked();
    QVERIFY(all->isChecked());
}

void TestVideoTourDeviceSelectionDialog::searchMatchesNamePartsAndWholeIds_data()
{
    // True presses Return in the field, false calls the slot for the Search button; the two differ
    // when the text is empty.
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("found");
    // "m 2" occurs in "Cam 20" to "Cam 23", which makes 4. "Cam 02" has a 0 after the space and
    // does not match.
    QTest::newRow("part of a name") << true << QStringLiteral("m 2") << 4;
    // The names are written "Cam", so finding nothing shows that the search heeds case.
    QTest::newRow("name in other case") << true << QStringLiteral("cam 21") << 0;
    QTest::newRow("whole id") << true << TourTestWorld::cam(17) << 1;
    // Ten ids, those of cameras 10 to 19, begin with this text. Finding none shows that an id has
    // to match whole.
    QTest::newRow("part of an id") << true << QStringLiteral("TD0000001") << 0;
    QTest::newRow("empty with Enter keeps the search") << true << QString() << 4;
    QTest::newRow("empty with Search shows all") << false << QString() << TourTestWorld::kCount;
}

void TestVideoTourDeviceSelectionDialog::searchMatchesNamePartsAndWholeIds()
{
    QFETCH(bool, byEnter);
    QFETCH(QString, text);
    QFETCH(int, found);
    // Each row starts from a search that found 4. An empty text then tells the two ways apart: 4
    // means the search was left as it was, 23 that it was lifted.
    m_dialog->searchEdit()->setText(QStringLiteral("m 2"));
    m_dialog->onSearchBtnClicked();
    QCOMPARE(m_table->deviceCount(), 4);

    m_dialog->searchEdit()->setText(text);
    if (byEnter) {
        m_dialog->searchEdit()->lineEdit()->setFocus();
        QTest::keyClick(m_dialog->searchEdit()->lineEdit(), Qt::Key_Return);
    } else {
        m_dialog->onSearchBtnClicked();
    }
    QCOMPARE(m_table->deviceCount(), found);
    QCOMPARE(child<QLabel>("totalLabel")->text(), QStringLiteral("A total of %1 item").arg(found));
}

// Typed text opens the suggestions; the first click on Search closes them
// and searches, and the header box then checks the rows found.
void TestVideoTourDeviceSelectionDialog::oneClickOnSearchSearchesWhileSuggestionsShow()
{
    m_dialog->show();
    // setFocus() takes effect only in an active window, and without focus the line edit would not
    // open its suggestions.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QLineEdit* edit = m_dialog->searchEdit()->lineEdit();
    edit->setFocus();
    // Sent as key presses because the completer follows editing by the user; setText() would fill
    // the field without opening the popup.
    QTest::keyClicks(edit, QStringLiteral("Cam 2"));
    QTRY_VERIFY(edit->completer()->popup()->isVisible());
    IconButton* search = nullptr;
    // The button is picked by its label, translated in the dialog's own context, so the lookup
    // holds in whichever language the dialog is shown.
    for (auto* button : m_dialog->findChildren<IconButton*>())
        if (button->text() == VideoTourDeviceSelectionDialog::tr("btn_text_search"))
            search = button;
    QVERIFY(search);

    // Through the window, as the pointer's click comes: the open suggestions
    // see it first.
    QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      search->mapTo(m_dialog.get(), search->rect().center()));
    QTRY_VERIFY(!edit->completer()->popup()->isVisible());
    // The same four cameras as in the table of searches, 20 to 23. A click that merely closed the
    // popup would leave 23 here.
    QCOMPARE(m_table->deviceCount(), 4);
    child<IconButton>("allSelectBtn")->click();
    const QStringList found = {TourTestWorld::cam(20), TourTestWorld::cam(21), TourTestWorld::cam(22),
                               TourTestWorld::cam(23)};
    QCOMPARE(m_dialog->getCheckedDevice(), found);
}

void TestVideoTourDeviceSelectionDialog::pageSizeAndPageFieldChoosePages()
{
    auto* sizes = child<QComboBox>("pageSizeBox");
    QCOMPARE(sizes->count(), 4);
    QCOMPARE(sizes->itemText(1), QStringLiteral("20 item/page"));
    // Leaves the first page on purpose: otherwise the check that a new page size returns to index
    // 0 would pass without any change.
    m_table->onNextPageBtnClicked();
    sizes->setCurrentIndex(1);
    QCOMPARE(m_table->pageIndex(), 0);
    QCOMPARE(m_table->rows().size(), 20);
    // 23 devices at 20 a page need two pages, with 3 rows on the second.
    QCOMPARE(m_table->pageCount(), 2);

    // Back to ten a page, so that there is a third page for the field to open. The typed 3 counts
    // from 1 and gives index 2.
    sizes->setCurrentIndex(0);
    auto* field = child<LineEditFrame>("pageEdit");
    field->setText(QStringLiteral("3"));
    field->lineEdit()->setFocus();
    // This is the Enter key of the keypad; the search test presses Return, the main one.
    QTest::keyClick(field->lineEdit(), Qt::Key_Enter);
    QCOMPARE(m_table->pageIndex(), 2);
    QVERIFY(field->text().isEmpty());
    // An empty entry must leave the page where it is, not fall back to the first.
    m_table->onPageEditAccept(QString());
    QCOMPARE(m_table->pageIndex(), 2);
}

void TestVideoTourDeviceSelectionDialog::everyStateCanBeChosen()
{
    // Cameras 1, 3 and 5 stand on the first page, so row() finds them without paging. Camera 1
    // serves as the online one.
    const QList<QPair<int, QString>> states = {{1, QStringLiteral("Online")},
                                               {TourTestWorld::kOffline, QStringLiteral("Offline")},
                                               {TourTestWorld::kAsleep, QStringLiteral("Dormant")}};
    for (const auto& [n, text] : states) {
        TourDeviceSelectionItemWidget* item = row(TourTestWorld::cam(n));
        QVERIFY(item);
        QCOMPARE(item->stateText(), text);
        item->setChecked(true);
        QVERIFY(m_dialog->getCheckedDevice().contains(TourTestWorld::cam(n)));
    }
}

void TestVideoTourDeviceSelectionDialog::doubleClickTogglesTheRow()
{
    m_dialog->show();
    // The row's width and height are used below, and the layout settles them only once the dialog
    // is on show.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    TourDeviceSelectionItemWidget* item = row(TourTestWorld::cam(4));
    const QPoint blank(item->width() - 2, item->height() / 2);
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, blank);
    // A double click has to count once: if each of its two presses toggled the row, it would end
    // as it began.
    QVERIFY(item->isChecked());
    QCOMPARE(m_dialog->getCheckedDevice(), QStringList {TourTestWorld::cam(4)});
    QTest::mouseDClick(item, Qt::LeftButton, Qt::NoModifier, blank);
    QVERIFY(!item->isChecked());
    QVERIFY(m_dialog->getCheckedDevice().isEmpty());
}

void TestVideoTourDeviceSelectionDialog::removedDeviceReloadsAndStaysChecked()
{
    const QString gone = TourTestWorld::cam(2);
    row(gone)->setChecked(true);
    // Moves to page 2 so that the return to index 0 after the reload can be seen.
    m_table->onNextPageBtnClicked();
    // The model drops the device the library no longer lists.
    DeviceManager* devices = DeviceManager::getInstance();
    QVERIFY(devices->deleteDevice(gone));
    QVERIFY(ModelSession::drain());
    devices->updateDevice();
    // Retried until the reload has reached the table, which then lists 22 devices.
    QTRY_COMPARE(m_table->deviceCount(), TourTestWorld::kCount - 1);
    QCOMPARE(m_table->pageIndex(), 0);
    QVERIFY(!row(gone));
    // The choice is kept by id and not read from the rows, so the id outlives its row.
    QCOMPARE(m_dialog->getCheckedDevice(), QStringList {gone});
}

// The account's list refused: the picker says so with Retry in place of a
// table of no devices, and fills in when the list arrives, the choice made
// before kept.
void TestVideoTourDeviceSelectionDialog::anUnreadListShowsItsFailureUntilItArrives()
{
    // The dialog made by init() goes first, since the device manager it was built on is cleared
    // next.
    m_dialog.reset();
    DeviceManager::clear();
    QVERIFY(ModelSession::drain());
    // Armed after the clear, so that the newly made manager meets it when it asks for its lists. A
    // refused group request is enough for the device list to count as failed.
    simcloud_fail_next("ZJ_GetGroupInfoList", -1);
    QVERIFY(DeviceManager::getInstance()->isListFailed());
    VideoTourDeviceSelectionDialog dialog;
    dialog.setCheckedDevice({TourTestWorld::cam(2)});
    dialog.show();
    QVERIFY(dialog.isListFailureShown());
    // isVisibleTo() asks whether the widget is hidden inside the dialog, so the answer does not
    // depend on the window being on screen.
    QVERIFY(!dialog.table()->isVisibleTo(&dialog));
    auto* retry = dialog.findChild<DeviceListFailureView*>()->retryButton();
    QVERIFY(retry->isVisibleTo(&dialog));

    // The failure was armed for one request only, so this second attempt goes through.
    retry->click();
    QTRY_VERIFY(!dialog.isListFailureShown());
    QVERIFY(dialog.table()->isVisibleTo(&dialog));
    // Compared with the model and not with kCount, because the test before this one removed a
    // camera.
    QCOMPARE(dialog.table()->deviceCount(), DeviceManager::getInstance()->getDeviceInfoList().size());
    QVERIFY(dialog.table()->deviceCount() > 20);
    QCOMPARE(dialog.table()->rows().size(), 10);
    for (TourDeviceSelectionItemWidget* shown : dialog.table()->rows())
        QCOMPARE(shown->isChecked(), shown->deviceId() == TourTestWorld::cam(2));
    QVERIFY(dialog.searchEdit()->lineEdit()->completer()->model()->rowCount() > 0);
    // One more than the groups: the entry at index 0 that filters nothing.
    QCOMPARE(dialog.groupBox()->count(), GroupManager::getInstance()->getGroupList().size() + 1);
}

// QTEST_MAIN supplies the QApplication that widgets need. The class is declared in a .cpp with
// Q_OBJECT, so its moc output has to be included after it.
QTEST_MAIN(TestVideoTourDeviceSelectionDialog)
#include "tst_videotourdeviceselectiondialog.moc"
