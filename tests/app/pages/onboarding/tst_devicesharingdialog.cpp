// The sharing dialog on the demo account: looking accounts up (found, oneself,
// unknown, refused, spaces), rows keyed by user, the share button's state,
// N x M share requests with the devices outer, a group's own devices only,
// and a share that reaches the viewer in the cloud.
#include "PageSession.h"
#include "SharingTestSupport.h"

#include "AccountSharingItemWidget.h"
#include "BaseListWidget.h"
#include "DeviceSharingDialog.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "SearchLineEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>
#include <QtTest>

#include <memory>

// The session and the local group Porch are shared by all the tests, while init() gives each data
// row a fresh dialog. The dialog is shown rather than run modally, so the tests drive it directly
// and read its result() afterwards.
class tst_DeviceSharingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lookUps_data();
    void lookUps();
    void aLookUpShowsThatItWaits_data();
    void aLookUpShowsThatItWaits();
    void duplicateLookUpKeepsOneRow();
    void sameDisplayNameTwoUsersTwoRows();
    void removingTheLastRowDisablesShare();
    void returnInTheSearchBoxNeverShares();
    void refusalGivesTheSearchBoxBackItsFocus_data();
    void refusalGivesTheSearchBoxBackItsFocus();
    void sharesEveryDeviceWithEveryUserDevicesOuter();
    void groupSharesOnlyItsOwnDevices();
    void emptyGroupSendsNothingAndCloses();
    void shareReachesTheViewer();
    void accountNamesArePlainAndElided();
    void elidingKeepsTheEllipsisAndWholeCharacters_data();
    void elidingKeepsTheEllipsisAndWholeCharacters();

private:
    static inline const QString kFrontDoor = QStringLiteral("WDP0000001");
    static inline const QString kBackYard = QStringLiteral("WDP0000002");
    static inline const QString kGarage = QStringLiteral("WDP0000003");
    // Shared with the demo account by its owner, so it may sit in one of the account's groups but
    // must not turn up among the devices to share.
    static inline const QString kViewerPorch = QStringLiteral("WDP0000027");
    static inline const QString kViewerId = QString::fromLatin1(ModelSession::kViewerUserId);

    static QStringList deviceShares();
    void lookUp(const QString& account);
    QStringList rowUserIds() const;

    PageSession m_session;
    std::unique_ptr<DeviceSharingDialog> m_dialog;
    // Holds -1 until initTestCase() has added Porch, and then the id that the manager gave it.
    int m_localGroup = -1;
};

// The share requests as "device -> user" (each own device has a cloud group
// of its own).
QStringList tst_DeviceSharingDialog::deviceShares()
{
    // Maps a cloud group's id to the device in it. The map keeps one device for a group, which is
    // enough because an own device has a group to itself.
    QMap<QString, QString> devices;
    for (const SimcloudGroup& group : simcloud_groups(ModelSession::kDemoUserId)) {
        for (const std::string& deviceId : group.deviceIds)
            devices.insert(QString::fromStdString(group.id), QString::fromStdString(deviceId));
    }
    QStringList shares;
    for (const QString& share : SharingTest::shareRequests()) {
        const QStringList parts = share.split(QStringLiteral(" -> "));
        // A request that names a group holding WDP0000002 comes out as "WDP0000002 -> user". A
        // group that is not in the map keeps its raw id, so a wrong target shows up in the
        // comparison. The order of the requests is kept, as one test depends on it.
        shares << devices.value(parts.at(0), parts.at(0)) + " -> " + parts.at(1);
    }
    return shares;
}

void tst_DeviceSharingDialog::initTestCase()
{
    QVERIFY(m_session.start());
    // A local group with two own devices and one shared with the account.
    GroupInfo porch(-1, QStringLiteral("Porch"));
    // The id is filled in by addGroup(), so it can be stored only after this call.
    QVERIFY(GroupManager::getInstance()->addGroup(porch));
    m_localGroup = porch.id;
    DeviceManager::getInstance()->switchGroup(QStringList {kBackYard, kViewerPorch, kGarage}, m_localGroup);
}

void tst_DeviceSharingDialog::cleanupTestCase()
{
    // The groups are cleared while the session is still running; it is stopped last.
    GroupManager::clear();
    m_session.stop();
}

void tst_DeviceSharingDialog::init()
{
    m_dialog = std::make_unique<DeviceSharingDialog>();
    // Visibility checks on the child widgets need a visible dialog, as a child of a hidden window
    // counts as hidden.
    m_dialog->show();
}

void tst_DeviceSharingDialog::cleanup()
{
    // The dialog goes first, so answers that arrive during the drain find no dialog and cannot add
    // rows or toasts through it. Toasts and simulated faults are then cleared for the next row.
    m_dialog.reset();
    QVERIFY(ModelSession::drain());
    SharingTest::takeToasts();
    simcloud_reset();
}

void tst_DeviceSharingDialog::lookUp(const QString& account)
{
    // Does what a click on the search icon does and returns before the answer is in, so callers
    // have to wait for a row or settle before they check the outcome.
    m_dialog->searchEdit()->setText(account);
    m_dialog->searchEdit()->onHeadIconClicked();
}

QStringList tst_DeviceSharingDialog::rowUserIds() const
{
    // The rows are keyed by user id, so the keys show who is listed and in which order.
    QStringList ids;
    for (const QVariant& key : m_dialog->accountList()->getAllData())
        ids << key.toString();
    return ids;
}

void tst_DeviceSharingDialog::lookUps_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("failFunction"); // a look-up the library refuses
    // The number of look-ups that reach the cloud, which tells an input dropped beforehand (0)
    // from one that was sent and refused (1).
    QTest::addColumn<int>("requests");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("toasts");
    const QStringList viewer {kViewerId};
    QTest::newRow("viewer by e-mail") << SharingTest::kViewerEmail << "" << 1 << viewer << QStringList();
    // The spaces and the tab are stripped for the request, yet the box must still show them
    // afterwards, since the text is compared with the account as typed.
    QTest::newRow("viewer, spaces around") << "  viewer@wardeye.test\t"
                                           << "" << 1 << viewer << QStringList();
    QTest::newRow("viewer, other letter case") << "Viewer@Wardeye.Test"
                                               << "" << 1 << viewer << QStringList();
    QTest::newRow("oneself by mobile") << ModelSession::kDemoMobile << "" << 1 << QStringList()
                                       << QStringList {"The device cannot be shared with myself"};
    QTest::newRow("unknown account") << "nobody@wardeye.test"
                                     << "" << 1 << QStringList()
                                     << QStringList {"Account information for (nobody@wardeye.test) not found"};
    QTest::newRow("unknown, trimmed in the toast")
        << " 13900000000 "
        << "" << 1 << QStringList() << QStringList {"Account information for (13900000000) not found"};
    // A look-up has two steps, first the account and then its card. A failure in either one ends
    // in the same toast and counts as one look-up.
    QTest::newRow("look-up refused") << SharingTest::kViewerEmail << "ZJ_GetAccountInfoByEmail" << 1 << QStringList()
                                     << QStringList {"Account information for (viewer@wardeye.test) not found"};
    QTest::newRow("card refused") << SharingTest::kViewerEmail << "ZJ_GetUserVCardInfoFromServer" << 1 << QStringList()
                                  << QStringList {"Account information for (viewer@wardeye.test) not found"};
    // Blank input is no refusal: nothing is sent and no toast is shown.
    QTest::newRow("empty") << ""
                           << "" << 0 << QStringList() << QStringList();
    QTest::newRow("spaces only") << "   "
                                 << "" << 0 << QStringList() << QStringList();
}

void tst_DeviceSharingDialog::lookUps()
{
    QFETCH(QString, account);
    QFETCH(QString, failFunction);
    QFETCH(int, requests);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, toasts);
    // The fault is set before the look-up starts, because it applies to the next call of the named
    // function.
    if (!failFunction.isEmpty())
        simcloud_fail_next(failFunction.toStdString(), 2004);
    lookUp(account);
    QVERIFY(SharingTest::settle());
    QCOMPARE(SharingTest::lookUpRequests(), requests);
    QCOMPARE(rowUserIds(), rows);
    QCOMPARE(SharingTest::takeToasts(), toasts);
    // A refusal keeps the input.
    QCOMPARE(m_dialog->searchEdit()->text(), account);
    // The share button, the list and the empty label all follow from whether there are rows: with
    // one row the first two are on and the label is hidden, with none it is the other way round.
    QCOMPARE(m_dialog->shareButton()->isEnabled(), !rows.isEmpty());
    QCOMPARE(m_dialog->accountList()->isVisible(), !rows.isEmpty());
    QCOMPARE(m_dialog->emptyLabel()->isVisible(), rows.isEmpty());
    if (!rows.isEmpty()) {
        auto* row = qobject_cast<AccountSharingItemWidget*>(m_dialog->accountList()->getItemWidget(kViewerId));
        QVERIFY(row);
        QCOMPARE(row->accountName(), QString::fromLatin1(SharingTest::kViewerName));
    }
}

void tst_DeviceSharingDialog::aLookUpShowsThatItWaits_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("slow answer") << "delay" << QStringList {kViewerId} << QStringList();
    QTest::newRow("never answered")
        << "drop" << QStringList()
        << QStringList {"No answer from the cloud for account (viewer@wardeye.test): please try again"};
}

// While the cloud looks an account up, the dialog says so rather than "No
// account information"; a look-up never answered is told and waits no more.
void tst_DeviceSharingDialog::aLookUpShowsThatItWaits()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, toasts);
    // A dropped answer never comes, so the limit is cut to 300 ms to keep the test short. With 0
    // the usual limit applies, and that one has to outlast the 1000 ms delay of the slow row.
    DeviceSharingDialog::setLookUpTimeLimit(fault == QLatin1String("drop") ? 300 : 0);
    // The limit is set for the whole class, not for one dialog. The guard puts it back even when a
    // check fails and leaves the function early, so later tests keep the usual limit.
    const auto usualLimit = qScopeGuard([] { DeviceSharingDialog::setLookUpTimeLimit(0); });
    if (fault == QLatin1String("drop"))
        simcloud_drop_next("ZJ_GetAccountInfoByEmail");
    else
        simcloud_delay_next("ZJ_GetAccountInfoByEmail", 1000);
    lookUp(SharingTest::kViewerEmail);
    // These checks run before the event loop turns again, so the dialog must show the waiting text
    // by itself as soon as the look-up is sent.
    QCOMPARE(m_dialog->pendingLookUps(), 1);
    QVERIFY(m_dialog->emptyLabel()->isVisible());
    QCOMPARE(m_dialog->emptyLabel()->text(), QStringLiteral("Looking up the account…"));
    QTRY_COMPARE_WITH_TIMEOUT(m_dialog->pendingLookUps(), 0, 5000);
    QVERIFY(SharingTest::settle());
    QCOMPARE(rowUserIds(), rows);
    QCOMPARE(SharingTest::takeToasts(), toasts);
    QCOMPARE(m_dialog->emptyLabel()->isVisible(), rows.isEmpty());
    // The text goes back to the usual one in both rows, even in the slow one, where the label is
    // hidden behind the list by now.
    QCOMPARE(m_dialog->emptyLabel()->text(), QStringLiteral("No account information"));
}

void tst_DeviceSharingDialog::duplicateLookUpKeepsOneRow()
{
    lookUp(SharingTest::kViewerEmail);
    QTRY_COMPARE(rowUserIds(), QStringList {kViewerId});
    // The address differs in letter case from the first one but leads to the same user id, so it
    // is the id that reveals the duplicate. The toast names the account by its display name, not
    // by what was typed.
    lookUp(QStringLiteral("VIEWER@wardeye.test"));
    QVERIFY(SharingTest::settle());
    QCOMPARE(rowUserIds(), QStringList {kViewerId});
    QCOMPARE(SharingTest::takeToasts(), QStringList {"Duplicate lookup (Demo Viewer)"});
}

void tst_DeviceSharingDialog::sameDisplayNameTwoUsersTwoRows()
{
    // Rows can be added directly, without the cloud, so the two ids need not belong to real
    // accounts. Two equal names must give two rows in the order they were added, and no duplicate
    // toast.
    m_dialog->addAccountItem(QStringLiteral("Sam"), QStringLiteral("u70000001"));
    m_dialog->addAccountItem(QStringLiteral("Sam"), QStringLiteral("u70000002"));
    QCOMPARE(rowUserIds(), (QStringList {"u70000001", "u70000002"}));
    QCOMPARE(SharingTest::takeToasts(), QStringList());
}

void tst_DeviceSharingDialog::removingTheLastRowDisablesShare()
{
    m_dialog->addAccountItem(QStringLiteral("Ann"), QStringLiteral("u70000001"));
    m_dialog->addAccountItem(QStringLiteral("Bob"), QStringLiteral("u70000002"));
    // The row is looked up by its user id for each click, because closing it removes it from the
    // list and a kept pointer could dangle.
    const auto closeRow = [this](const QString& userId) {
        auto* row = qobject_cast<AccountSharingItemWidget*>(m_dialog->accountList()->getItemWidget(userId));
        QVERIFY(row);
        QTest::mouseClick(row->closeButton(), Qt::LeftButton);
    };
    closeRow(QStringLiteral("u70000001"));
    QCOMPARE(rowUserIds(), QStringList {"u70000002"});
    QVERIFY(m_dialog->shareButton()->isEnabled());
    QVERIFY(m_dialog->accountList()->isVisible());

    closeRow(QStringLiteral("u70000002"));
    QCOMPARE(rowUserIds(), QStringList());
    QVERIFY(!m_dialog->shareButton()->isEnabled());
    QVERIFY(!m_dialog->accountList()->isVisible());
    QVERIFY(m_dialog->emptyLabel()->isVisible());
    // The row looked up again comes back.
    m_dialog->addAccountItem(QStringLiteral("Ann"), QStringLiteral("u70000001"));
    // A closed row must leave nothing of its id behind, or Ann would be taken for a duplicate here
    // and the list would stay empty.
    QCOMPARE(rowUserIds(), QStringList {"u70000001"});
    QVERIFY(m_dialog->shareButton()->isEnabled());
}

void tst_DeviceSharingDialog::returnInTheSearchBoxNeverShares()
{
    // A device and an account are set first, so a share set off by mistake would really send a
    // request and be caught at the end.
    m_dialog->setDeviceId(kBackYard);
    m_dialog->addAccountItem(QStringLiteral("Ann"), QStringLiteral("u70000001"));
    QVERIFY(m_dialog->shareButton()->isEnabled());
    // Key events go to the focused widget of the active window, so the dialog has to be active
    // before the box gets the focus.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QLineEdit* edit = m_dialog->searchEdit()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, SharingTest::kViewerEmail);
    QTest::keyClick(edit, Qt::Key_Return);
    // QDialog answers Return and Enter by clicking its default button if it has one. The first key
    // is sent to the box and this one straight to the dialog, so both ways to the share button are
    // tried.
    QTest::keyClick(m_dialog.get(), Qt::Key_Enter);
    QTRY_COMPARE(rowUserIds(), (QStringList {"u70000001", kViewerId}));
    QVERIFY(SharingTest::settle());
    QVERIFY(m_dialog->isVisible());
    // A result of 0 is also what a rejected dialog reports, so it proves only that nothing was
    // accepted; the visibility check before it shows that the dialog did not close.
    QCOMPARE(m_dialog->result(), 0);
    QCOMPARE(SharingTest::shareRequests(), QStringList());
}

void tst_DeviceSharingDialog::refusalGivesTheSearchBoxBackItsFocus_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("listedBefore");
    QTest::newRow("oneself") << QString::fromLatin1(ModelSession::kDemoMobile) << false;
    QTest::newRow("unknown account") << "nobody@wardeye.test" << false;
    QTest::newRow("listed already") << QString::fromLatin1(SharingTest::kViewerEmail) << true;
}

// Return takes the focus from the search box; after a refusal the account is
// retyped at once, over the selected old text.
void tst_DeviceSharingDialog::refusalGivesTheSearchBoxBackItsFocus()
{
    QFETCH(QString, account);
    QFETCH(bool, listedBefore);
    // The first look-up lists the viewer, so that the second one below is refused as a duplicate.
    // It has to settle first, or its answer could mix with the one under test.
    if (listedBefore) {
        lookUp(account);
        QTRY_COMPARE(rowUserIds(), QStringList {kViewerId});
        QVERIFY(SharingTest::settle());
    }
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QLineEdit* edit = m_dialog->searchEdit()->lineEdit();
    edit->setFocus();
    // Clears what the first look-up left in the box; otherwise the typed account would be added to
    // it.
    edit->clear();
    QTest::keyClicks(edit, account);
    QTest::keyClick(edit, Qt::Key_Return);
    // The dialog's focus widget is the one that takes the keys while the
    // dialog is active (a toast may be the active window meanwhile).
    QVERIFY(m_dialog->focusWidget() != edit);
    QTRY_COMPARE(m_dialog->focusWidget(), edit);
    QCOMPARE(SharingTest::takeToasts().size(), 1);
    // The whole refused text must be selected, since only then does typing replace it. The next
    // two lines show this: the box ends up with the new address alone.
    QCOMPARE(edit->selectedText(), account);
    QTest::keyClicks(edit, QStringLiteral("ann@wardeye.test"));
    QCOMPARE(edit->text(), QStringLiteral("ann@wardeye.test"));
}

void tst_DeviceSharingDialog::sharesEveryDeviceWithEveryUserDevicesOuter()
{
    m_dialog->setGroupId(m_localGroup);
    // Porch holds three devices, but the one shared with the account is left out, so two remain.
    QCOMPARE(m_dialog->deviceIds(), (QStringList {kBackYard, kGarage}));
    lookUp(SharingTest::kViewerEmail);
    QTRY_COMPARE(rowUserIds(), QStringList {kViewerId});
    // A user the cloud does not know still gets its requests.
    m_dialog->addAccountItem(QStringLiteral("Gone"), QStringLiteral("u79999999"));
    // The spy is created before the click, so that no result can slip past it.
    QSignalSpy results(SdkManager::getInstance(), &SdkManager::sendShearDeviceResult);
    m_dialog->shareButton()->click();
    // The dialog is accepted and hidden within the click itself; it does not wait for the cloud's
    // answers, which are collected further down.
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    // Two devices and two users make four requests. Both users come for WDP0000002 first and then
    // both for WDP0000003; with the users outer, the second and third entries would be swapped.
    QCOMPARE(deviceShares(), (QStringList {kBackYard + " -> " + kViewerId, kBackYard + " -> u79999999",
                                           kGarage + " -> " + kViewerId, kGarage + " -> u79999999"}));
    QTRY_COMPARE(results.size(), 4);
    QStringList answers;
    // A result carries the code, the device and the user, in that order. The answers are sorted
    // before they are compared, so the test does not depend on the order in which they arrive.
    for (const QList<QVariant>& result : results)
        answers << QStringLiteral("%1 %2 %3").arg(result[0].toInt()).arg(result[1].toString(), result[2].toString());
    answers.sort();
    QCOMPARE(answers, (QStringList {"0 " + kBackYard + " " + kViewerId, "0 " + kGarage + " " + kViewerId,
                                    "2004 " + kBackYard + " u79999999", "2004 " + kGarage + " u79999999"}));
}

void tst_DeviceSharingDialog::groupSharesOnlyItsOwnDevices()
{
    // The default group holds the devices shared with the account as well.
    m_dialog->setGroupId(GroupManager::getDefaultGroupId());
    // One own device must be present, so an empty list cannot pass. The two shared devices must be
    // missing, and the loop then confirms ownership for each id that is left.
    const QStringList ids = m_dialog->deviceIds();
    QVERIFY(ids.contains(kFrontDoor));
    for (const QString& shared : {kViewerPorch, QStringLiteral("WDP0000028")})
        QVERIFY(!ids.contains(shared));
    for (const QString& deviceId : ids) {
        DeviceMainInfo* device = DeviceManager::getInstance()->getDeviceMainInfo(deviceId);
        QVERIFY2(device && device->isOwner, qPrintable(deviceId));
    }
    // setDeviceId and setGroupId each replace the list.
    m_dialog->setDeviceId(kGarage);
    // The group's devices must be gone and not merely joined by Garage.
    QCOMPARE(m_dialog->deviceIds(), QStringList {kGarage});
}

void tst_DeviceSharingDialog::emptyGroupSendsNothingAndCloses()
{
    GroupInfo empty(-1, QStringLiteral("Empty"));
    QVERIFY(GroupManager::getInstance()->addGroup(empty));
    m_dialog->setGroupId(empty.id);
    QCOMPARE(m_dialog->deviceIds(), QStringList());
    m_dialog->addAccountItem(QStringLiteral("Ann"), QStringLiteral("u70000001"));
    // No devices times one user gives no requests. The button still works, because it depends on
    // the listed accounts and not on the devices, and the dialog closes as accepted.
    m_dialog->shareButton()->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(SharingTest::shareRequests(), QStringList());
    QVERIFY(GroupManager::getInstance()->deleteGroup(empty.id));
}

void tst_DeviceSharingDialog::shareReachesTheViewer()
{
    const auto viewerSees = [](const QString& deviceId) {
        // Asks the simulated cloud what the viewer can see, so the test judges the outcome on the
        // other account and not just the request that was sent.
        const std::vector<std::string> seen = simcloud_visible_devices(ModelSession::kViewerUserId);
        return std::find(seen.begin(), seen.end(), deviceId.toStdString()) != seen.end();
    };
    const QString hallway = QStringLiteral("WDP0000010");
    // The device must be invisible to the viewer beforehand, or the check after the share would
    // prove nothing.
    QVERIFY(!viewerSees(hallway));
    m_dialog->setDeviceId(hallway);
    lookUp(SharingTest::kViewerEmail);
    QTRY_VERIFY(m_dialog->shareButton()->isEnabled());
    m_dialog->shareButton()->click();
    // The click only sends the request; the drain lets the cloud carry it out before the viewer's
    // devices are read again.
    QVERIFY(ModelSession::drain());
    QVERIFY(viewerSees(hallway));
    // A device that was not shared stays hidden, so the share did not open up more than the one
    // that was asked for.
    QVERIFY(!viewerSees(QStringLiteral("WDP0000011")));
}

void tst_DeviceSharingDialog::accountNamesArePlainAndElided()
{
    // The name holds tags, to show whether it is taken as markup, and 200 letters, so that it
    // cannot fit in the row and has to be cut.
    const QString markup = QStringLiteral("<b>Bold</b> ") + QString(200, QLatin1Char('x'));
    m_dialog->addAccountItem(markup, QStringLiteral("u70000001"));
    auto* row = qobject_cast<AccountSharingItemWidget*>(m_dialog->accountList()->getItemWidget("u70000001"));
    QVERIFY(row);
    // The label has no width until it has been laid out, and the cut depends on that width.
    QTRY_VERIFY(row->nameLabel()->width() > 0);
    QCOMPARE(row->nameLabel()->textFormat(), Qt::PlainText);
    QVERIFY(row->nameLabel()->text().startsWith(QStringLiteral("<b>Bold</b> x")));
    QVERIFY(row->nameLabel()->text().endsWith(QChar(0x2026)));
    QVERIFY(row->nameLabel()->fontMetrics().horizontalAdvance(row->nameLabel()->text()) <= row->nameLabel()->width());
    // The tool tip, unlike the label, is rich text, so the name is escaped inside it and its tags
    // show as typed. It carries the full name, with all 200 letters.
    QCOMPARE(row->nameLabel()->toolTip(), "<qt>&lt;b&gt;Bold&lt;/b&gt; " + QString(200, QLatin1Char('x')) + "</qt>");
    // A duplicate's toast names the account, cut short as well.
    m_dialog->addAccountItem(markup, QStringLiteral("u70000001"));
    const QStringList toasts = SharingTest::takeToasts();
    QCOMPARE(toasts.size(), 1);
    QVERIFY(toasts.first().startsWith(QStringLiteral("Duplicate lookup (<b>Bold</b> x")));
    QVERIFY(toasts.first().size() < markup.size());
}

void tst_DeviceSharingDialog::elidingKeepsTheEllipsisAndWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room"); // in widths of "x"
    QTest::addColumn<bool>("cut");
    // A character of four bytes in UTF-8 takes two QChars, a high and a low surrogate. A cut that
    // counts QChars could fall between them and leave half a character.
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83"
                                            "\xF0\x9F\x98\x84\xF0\x9F\x98\x85\xF0\x9F\x98\x86\xF0\x9F\x98\x87");
    QTest::newRow("fits") << "Ann" << 40 << false;
    QTest::newRow("cut") << QString(60, QLatin1Char('x')) << 20 << true;
    // Spaces left in front of the ellipsis would look like a gap, so the shortened text must not
    // end in one. The long run of them in the middle is there to put this to the test.
    QTest::newRow("spaces before the cut go") << "aaaa      bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb" << 8 << true;
    QTest::newRow("pairs of surrogates stay whole") << faces + faces << 6 << true;
    QTest::newRow("Chinese") << QString::fromUtf8("\xE5\xB1\x95\xE7\xA4\xBA\xE5\x90\x8D").repeated(10) << 9 << true;
    // With no room at all the text still becomes an ellipsis and not an empty string.
    QTest::newRow("no room") << "Ann Smith" << 0 << true;
}

void tst_DeviceSharingDialog::elidingKeepsTheEllipsisAndWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(bool, cut);
    const QFontMetrics metrics(m_dialog->font());
    // The room is measured in the dialog's own font, so the cases do not depend on the fonts of
    // the machine. A room of 20 gives the width of 20 letters, against a text of 60.
    const int pixels = room * metrics.horizontalAdvance(QLatin1Char('x'));
    const QString shown = AccountSharingItemWidget::elided(text, metrics, pixels);
    if (!cut) {
        QCOMPARE(shown, text);
        return;
    }
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // The ellipsis is a single QChar, so taking one off leaves the part kept from the text. It has
    // to be an unchanged beginning of that text.
    const QString head = shown.chopped(1);
    QVERIFY(text.startsWith(head));
    QVERIFY(head.isEmpty() || !head.back().isSpace());
    // A high surrogate at the end would mean that the second half of its pair was cut away.
    QVERIFY(head.isEmpty() || !head.back().isHighSurrogate());
    // When nothing of the text is kept, the ellipsis alone may be wider than the room, as with a
    // room of 0, so the width is checked only when some text remains.
    if (!head.isEmpty())
        QVERIFY(metrics.horizontalAdvance(shown) <= pixels);
}

QTEST_MAIN(tst_DeviceSharingDialog)
#include "tst_devicesharingdialog.moc"
