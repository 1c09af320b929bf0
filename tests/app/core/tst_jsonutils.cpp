/*
 * Pins down, byte for byte or value for value, how JsonUtils turns groups, device assignments and
 * QR sign-in messages into JSON text and back. Two constants hold the expected file contents; the
 * writer tests compare against them directly, and the round-trip test sends the same data through
 * FileUtils and a temporary folder before parsing it again. The parser tests are table-driven:
 * rows pair a text, often malformed, with the exact result, so the fallback values for bad input
 * are part of the contract. The test functions share no mutable state and can run in any order.
 */
#include "FileUtils.h"
#include "GroupInfo.h"
#include "JsonUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

using DeviceMap = QMap<QString, int>;
// The alias is needed here: the preprocessor would split QMap<QString, int> at its comma and see
// two macro arguments.
Q_DECLARE_METATYPE(DeviceMap)

namespace {

const char kGroupData[] = "{\n"
                          "    \"groupList\": [\n"
                          "        {\n"
                          "            \"Id\": 1000,\n"
                          "            \"Name\": \"默认分组\"\n"
                          "        },\n"
                          "        {\n"
                          "            \"Id\": 1001,\n"
                          "            \"Name\": \"Front \\\"door\\\"\"\n"
                          "        }\n"
                          "    ]\n"
                          "}\n";

// The order is by character code, not alphabetical regardless of case: 'A' (65), 'B' (66), then
// 'a' (97), which puts a0000001 last.
const char kDeviceData[] = "{\n"
                           "    \"DeviceIdList\": [\n"
                           "        {\n"
                           "            \"DeviceId\": \"A1000000\",\n"
                           "            \"GroupId\": 1001\n"
                           "        },\n"
                           "        {\n"
                           "            \"DeviceId\": \"B2000000\",\n"
                           "            \"GroupId\": 1000\n"
                           "        },\n"
                           "        {\n"
                           "            \"DeviceId\": \"a0000001\",\n"
                           "            \"GroupId\": 1000\n"
                           "        }\n"
                           "    ]\n"
                           "}\n";

// Reads the raw bytes without FileUtils::read, so an encoding mistake made alike in writing and
// reading cannot cancel itself out. A file that cannot be opened gives an empty array, which then
// fails the comparison with the non-empty expected text.
QByteArray jsonFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJsonUtils : public QObject
{
    Q_OBJECT

private slots:
    void groupDataIsWrittenInItsDocumentedForm();
    void deviceDataIsSortedByDeviceId();
    void documentsRoundTripThroughTheirFiles();

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must change together.
    void groupList_data();
    void groupList();
    void deviceMap_data();
    void deviceMap();

    void groupInfoIsAMetaType();

    void qrBodiesAreIndentedStrings();
    void hrefInfo_data();
    void hrefInfo();
    void qrAnswers_data();
    void qrAnswers();
};

void TestJsonUtils::groupDataIsWrittenInItsDocumentedForm()
{
    const QList<GroupInfo> groups {{1000, QStringLiteral("默认分组")}, {1001, QStringLiteral("Front \"door\"")}};
    QCOMPARE(JsonUtils::getGroupInfoJson(groups).toUtf8(), QByteArray(kGroupData));
    // An empty list still writes the groupList key, with its brackets on separate lines.
    QCOMPARE(JsonUtils::getGroupInfoJson({}).toUtf8(), QByteArray("{\n    \"groupList\": [\n    ]\n}\n"));
}

// The ids go in as a0000001, B2000000, A1000000, the reverse of the expected output, so the result
// cannot merely echo the order of insertion.
void TestJsonUtils::deviceDataIsSortedByDeviceId()
{
    DeviceMap map;
    map.insert(QStringLiteral("a0000001"), 1000);
    map.insert(QStringLiteral("B2000000"), 1000);
    map.insert(QStringLiteral("A1000000"), 1001);
    QCOMPARE(JsonUtils::getDeviceIdJson(map).toUtf8(), QByteArray(kDeviceData));
}

void TestJsonUtils::documentsRoundTripThroughTheirFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString groupPath = dir.filePath(QStringLiteral("group.data"));
    const QString devicePath = dir.filePath(QStringLiteral("device.data"));

    const QList<GroupInfo> groups {{1000, QStringLiteral("默认分组")}, {1001, QStringLiteral("Front \"door\"")}};
    FileUtils::write(groupPath, JsonUtils::getGroupInfoJson(groups));
    QCOMPARE(jsonFileBytes(groupPath), QByteArray(kGroupData));
    // Needs equality on GroupInfo, and list order counts: the groups must come back in the
    // sequence they were written.
    QCOMPARE(JsonUtils::jsonToGroupList(FileUtils::read(groupPath)), groups);

    const DeviceMap devices {{"a0000001", 1000}, {"B2000000", 1000}, {"A1000000", 1001}};
    FileUtils::write(devicePath, JsonUtils::getDeviceIdJson(devices));
    QCOMPARE(jsonFileBytes(devicePath), QByteArray(kDeviceData));
    QCOMPARE(JsonUtils::jsonToDeviceIdMap(FileUtils::read(devicePath)), devices);

    // Reading and writing back changes nothing.
    FileUtils::write(groupPath, JsonUtils::getGroupInfoJson(JsonUtils::jsonToGroupList(FileUtils::read(groupPath))));
    QCOMPARE(jsonFileBytes(groupPath), QByteArray(kGroupData));
}

void TestJsonUtils::groupList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<GroupInfo>>("groups");
    using L = QList<GroupInfo>;
    // From here to the "empty object" and "list not an array" rows, an unusable document yields an
    // empty list. The truncated text gives nothing at all, not the one id that was already
    // complete.
    QTest::newRow("empty text") << QString() << L();
    QTest::newRow("not json") << "groupList: 1000" << L();
    QTest::newRow("truncated") << "{\"groupList\": [{\"Id\": 1000," << L();
    QTest::newRow("array root") << "[{\"Id\": 1000, \"Name\": \"x\"}]" << L();
    QTest::newRow("empty object") << "{}" << L();
    QTest::newRow("list not an array") << "{\"groupList\": {\"Id\": 1000}}" << L();
    QTest::newRow("integral id") << "{\"groupList\": [{\"Id\": 1000, \"Name\": \"Home\"}]}" << L {{1000, "Home"}};
    // A value of the wrong type is not converted: the text "1000" becomes id 0 and the number 5 an
    // empty name, yet the group itself stays in the list.
    QTest::newRow("id as text, name as number") << "{\"groupList\": [{\"Id\": \"1000\", \"Name\": 5}]}" << L {{0, ""}};
    QTest::newRow("fractional id") << "{\"groupList\": [{\"Id\": 1000.5, \"Name\": \"a\"}]}" << L {{0, "a"}};
    // 3000000000 is above the int maximum of 2147483647, so the id falls back to 0 instead of
    // wrapping or being clamped; the next row shows that the maximum itself still passes.
    QTest::newRow("id out of int range") << "{\"groupList\": [{\"Id\": 3000000000, \"Name\": \"a\"}]}" << L {{0, "a"}};
    QTest::newRow("largest int id") << "{\"groupList\": [{\"Id\": 2147483647}]}" << L {{2147483647, ""}};
    QTest::newRow("negative id") << "{\"groupList\": [{\"Id\": -1, \"Name\": \"\"}]}" << L {{-1, ""}};
    // Elements that are not objects are not skipped: three of them give three groups with id 0 and
    // no name.
    QTest::newRow("element not an object") << "{\"groupList\": [7, \"x\", null]}" << L {{0, ""}, {0, ""}, {0, ""}};
    QTest::newRow("duplicates kept in order") << "{\"groupList\": [{\"Id\": 1001, \"Name\": \"b\"}, {\"Id\": 1001, "
                                                 "\"Name\": \"b\"}, {\"Id\": 1000, \"Name\": \"a\"}]}"
                                              << L {{1001, "b"}, {1001, "b"}, {1000, "a"}};
}

void TestJsonUtils::groupList()
{
    QFETCH(QString, text);
    QFETCH(QList<GroupInfo>, groups);
    QCOMPARE(JsonUtils::jsonToGroupList(text), groups);
}

void TestJsonUtils::deviceMap_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DeviceMap>("map");
    QTest::newRow("empty text") << QString() << DeviceMap();
    QTest::newRow("not json") << "DeviceIdList" << DeviceMap();
    QTest::newRow("array root") << "[]" << DeviceMap();
    QTest::newRow("missing list") << "{\"groupList\": []}" << DeviceMap();
    QTest::newRow("plain") << "{\"DeviceIdList\": [{\"DeviceId\": \"D1\", \"GroupId\": 1001}]}"
                           << DeviceMap {{"D1", 1001}};
    // The map holds one entry per device, so the later assignment replaces the earlier: D1 ends in
    // 1002, not 1001.
    QTest::newRow("duplicate device id: last wins")
        << "{\"DeviceIdList\": [{\"DeviceId\": \"D1\", \"GroupId\": 1001}, {\"DeviceId\": \"D1\", \"GroupId\": 1002}]}"
        << DeviceMap {{"D1", 1002}};
    QTest::newRow("fractional group id") << "{\"DeviceIdList\": [{\"DeviceId\": \"D1\", \"GroupId\": 1000.5}]}"
                                         << DeviceMap {{"D1", 0}};
    QTest::newRow("group id as text") << "{\"DeviceIdList\": [{\"DeviceId\": \"D1\", \"GroupId\": \"1000\"}]}"
                                      << DeviceMap {{"D1", 0}};
    // A numeric device id turns into the empty key but keeps its group, so the entry is still
    // present in the map.
    QTest::newRow("device id as number") << "{\"DeviceIdList\": [{\"DeviceId\": 12, \"GroupId\": 1000}]}"
                                         << DeviceMap {{"", 1000}};
}

void TestJsonUtils::deviceMap()
{
    QFETCH(QString, text);
    QFETCH(DeviceMap, map);
    QCOMPARE(JsonUtils::jsonToDeviceIdMap(text), map);
}

void TestJsonUtils::groupInfoIsAMetaType()
{
    QCOMPARE(QByteArray(QMetaType::typeName(qMetaTypeId<GroupInfo>())), QByteArray("GroupInfo"));
    const QVariant value = QVariant::fromValue(GroupInfo(1000, QStringLiteral("默认分组")));
    QCOMPARE(value.value<GroupInfo>(), GroupInfo(1000, QStringLiteral("默认分组")));
    // A default-constructed group has id -1, unlike the 0 that the parser gives for an unreadable
    // id; the two cases can be told apart.
    QCOMPARE(GroupInfo().id, -1);
    QVERIFY(GroupInfo().name.isEmpty());
}

void TestJsonUtils::qrBodiesAreIndentedStrings()
{
    const QString login = JsonUtils::getQrLoginData();
    QVERIFY(login.contains(QStringLiteral("\n    \"client_id\": \"8302157746190385\"")));
    QVERIFY(login.contains(QStringLiteral("\"mode\": \"term\"")));
    // The quote inside the code checks escaping: c"1 must appear as c\"1 in the body, or the JSON
    // would end the string early.
    const QString token = JsonUtils::getTokenQueryData(QStringLiteral("c\"1"));
    QCOMPARE(token, QStringLiteral("{\n    \"client_id\": \"8302157746190385\",\n    \"code\": \"c\\\"1\",\n"
                                   "    \"grant_type\": \"qr_code\"\n}\n"));
}

void TestJsonUtils::hrefInfo_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("self");
    QTest::addColumn<QString>("query");
    QTest::newRow("both") << R"({"login":[{"rel":"self","href":"S"},{"rel":"query","href":"Q"}]})"
                          << "S"
                          << "Q";
    // Q2 replaces Q1 because the last matching relation wins; the bare 7 and the "other" entry are
    // passed over, and with no "self" entry that link stays empty.
    QTest::newRow("later wins, others skipped")
        << R"({"login":[{"rel":"query","href":"Q1"},7,{"rel":"other","href":"O"},{"rel":"query","href":"Q2"}]})"
        << ""
        << "Q2";
    QTest::newRow("relations are case-sensitive") << R"({"login":[{"rel":"Self","href":"S"}]})"
                                                  << ""
                                                  << "";
    QTest::newRow("login not an array") << R"({"login":{"rel":"self","href":"S"}})"
                                        << ""
                                        << "";
    QTest::newRow("not JSON") << "<html>"
                              << ""
                              << "";
}

void TestJsonUtils::hrefInfo()
{
    QFETCH(QString, reply);
    const LoginHrefInfo info = JsonUtils::getHrefInfo(reply);
    QTEST(info.selfHref, "self");
    QTEST(info.queryHref, "query");
    // Parsing the links leaves the token unset, whatever the reply holds in these rows.
    QVERIFY(info.token.isEmpty());
}

void TestJsonUtils::qrAnswers_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("openId");
    QTest::newRow("all there") << R"({"code":"c1","access_token":"t","openid":"o"})"
                               << "c1"
                               << "t"
                               << "o";
    QTest::newRow("missing") << "{}"
                             << ""
                             << ""
                             << "";
    // A number, a null and an array each read as an empty string, the same result as a missing
    // key, so callers cannot tell the two apart.
    QTest::newRow("not strings") << R"({"code":5,"access_token":null,"openid":[1]})"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("not JSON") << "code=c1"
                              << ""
                              << ""
                              << "";
}

// Feeds one reply to both readers, as each looks up only its own keys; in the returned pair the
// access token comes first and the open id second.
void TestJsonUtils::qrAnswers()
{
    QFETCH(QString, reply);
    QTEST(JsonUtils::getQueryCode(reply), "code");
    const QPair<QString, QString> token = JsonUtils::getTokenInfo(reply);
    QTEST(token.first, "token");
    QTEST(token.second, "openId");
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestJsonUtils)
#include "tst_jsonutils.moc"
