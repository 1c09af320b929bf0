/*
 * Turns group lists, device-to-group maps and QR-login bodies into indented JSON, and reads stored
 * documents and login replies back. Builders fill a QJsonObject and print it; readers go through
 * rootObject or rootArray, which give an empty container for text that does not parse, and then
 * take values with type checks. No error is reported, so a caller sees damage only as empty
 * strings, zeros or missing entries. No state is kept between calls.
 */
#include "JsonUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <climits>
#include <cmath>

namespace {

// A JSON number with an integral value in the int range, else 0: ids are
// written as integers, so anything else is damage, not data.
int integralId(const QJsonValue& value)
{
    // A quoted number such as "7" is a JSON string and gives 0.
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined: 2147483648 gives 0, as does 2.5, while -3.0 gives -3.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(INT_MIN) || d > double(INT_MAX))
        return 0;
    return static_cast<int>(d);
}

QJsonObject rootObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The value's text when it is a JSON string, else empty.
QString stringOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

QString indented(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// An absent key, a value of another type and unparsable text all give the same empty array, so
// callers cannot tell damage from an empty list.
QJsonArray rootArray(const QString& text, const QString& key)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return {};
    const QJsonValue value = document.object().value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

} // namespace

JsonUtils::JsonUtils(QObject* parent) : QObject(parent) {}

QString JsonUtils::getGroupInfoJson(QList<GroupInfo> list)
{
    QJsonArray array;
    // qAsConst keeps the loop from detaching the list, which shares its data with the caller's
    // copy.
    for (const GroupInfo& group : qAsConst(list)) {
        QJsonObject item;
        item.insert(QStringLiteral("Id"), group.id);
        item.insert(QStringLiteral("Name"), group.name);
        array.append(item);
    }
    QJsonObject root;
    root.insert(QStringLiteral("groupList"), array);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QList<GroupInfo> JsonUtils::jsonToGroupList(const QString& text)
{
    QList<GroupInfo> list;
    if (text.isEmpty())
        return list;
    const QJsonArray array = rootArray(text, QStringLiteral("groupList"));
    for (const QJsonValue& element : array) {
        const QJsonObject item = element.toObject();
        const QJsonValue name = item.value(QStringLiteral("Name"));
        // A damaged element keeps its place: {"Id": 2.5} becomes id 0 with an empty name, not the
        // -1 of a default GroupInfo.
        list.append(
            GroupInfo(integralId(item.value(QStringLiteral("Id"))), name.isString() ? name.toString() : QString()));
    }
    return list;
}

QString JsonUtils::getDeviceIdJson(QMap<QString, int> map)
{
    QJsonArray array;
    // QMap walks its keys in order, so equal maps give identical text.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QJsonObject item;
        item.insert(QStringLiteral("DeviceId"), it.key());
        item.insert(QStringLiteral("GroupId"), it.value());
        array.append(item);
    }
    QJsonObject root;
    root.insert(QStringLiteral("DeviceIdList"), array);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QMap<QString, int> JsonUtils::jsonToDeviceIdMap(const QString& text)
{
    QMap<QString, int> map;
    if (text.isEmpty())
        return map;
    const QJsonArray array = rootArray(text, QStringLiteral("DeviceIdList"));
    for (const QJsonValue& element : array) {
        const QJsonObject item = element.toObject();
        const QJsonValue deviceId = item.value(QStringLiteral("DeviceId"));
        // Elements without a string DeviceId share the empty key, so several of them collapse into
        // one entry holding the last one's group.
        map.insert(deviceId.isString() ? deviceId.toString() : QString(),
                   integralId(item.value(QStringLiteral("GroupId"))));
    }
    return map;
}

QString JsonUtils::getQrLoginData()
{
    QJsonObject login;
    login.insert(QStringLiteral("app_id"), QString::fromLatin1(kCloudAppId));
    login.insert(QStringLiteral("company_id"), QString::fromLatin1(kCloudCompanyId));
    login.insert(QStringLiteral("mode"), QStringLiteral("term"));
    login.insert(QStringLiteral("product_id"), QString::fromLatin1(kQrProductId));
    QJsonObject root;
    root.insert(QStringLiteral("client_id"), QString::fromLatin1(kQrClientId));
    // insert() stores a copy, so login must be complete by this point.
    root.insert(QStringLiteral("login"), login);
    return indented(root);
}

LoginHrefInfo JsonUtils::getHrefInfo(const QString& reply)
{
    LoginHrefInfo info;
    const QJsonArray links = rootObject(reply).value(QStringLiteral("login")).toArray();
    for (const QJsonValue& element : links) {
        const QJsonObject link = element.toObject();
        const QString rel = stringOf(link, QStringLiteral("rel"));
        if (rel == QLatin1String("self"))
            info.selfHref = stringOf(link, QStringLiteral("href"));
        else if (rel == QLatin1String("query"))
            info.queryHref = stringOf(link, QStringLiteral("href"));
    }
    return info;
}

QString JsonUtils::getQueryCode(const QString& reply)
{
    return stringOf(rootObject(reply), QStringLiteral("code"));
}

QString JsonUtils::getTokenQueryData(const QString& code)
{
    QJsonObject root;
    root.insert(QStringLiteral("client_id"), QString::fromLatin1(kQrClientId));
    root.insert(QStringLiteral("code"), code);
    root.insert(QStringLiteral("grant_type"), QStringLiteral("qr_code"));
    return indented(root);
}

QPair<QString, QString> JsonUtils::getTokenInfo(const QString& reply)
{
    // The two values are read independently, so one half of the pair can be empty while the other
    // is filled.
    const QJsonObject root = rootObject(reply);
    return qMakePair(stringOf(root, QStringLiteral("access_token")), stringOf(root, QStringLiteral("openid")));
}
