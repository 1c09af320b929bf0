#pragma once

#include "GroupInfo.h"
#include "LoginHrefInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

// Converters between the account's local data documents and Qt values.
// group.data: {"groupList": [{"Id": int, "Name": string}, ...]} in list order.
// device.data: {"DeviceIdList": [{"DeviceId": string, "GroupId": int}, ...]}
// in ascending device id order. Both are written indented (four spaces, keys
// sorted, a line feed at the end). Parsing never fails loudly: unusable text
// gives empty or defaulted values.
class JsonUtils : public QObject
{
    Q_OBJECT

public:
    explicit JsonUtils(QObject* parent = nullptr);

    static QString getGroupInfoJson(QList<GroupInfo> list);
    // One GroupInfo per array element, in order; an Id that is not an integral
    // number in the int range reads as 0, a Name that is not a string as "".
    static QList<GroupInfo> jsonToGroupList(const QString& text);

    static QString getDeviceIdJson(QMap<QString, int> map);
    // A later element with the same DeviceId replaces an earlier one.
    static QMap<QString, int> jsonToDeviceIdMap(const QString& text);

    // The QR-code login's bodies (indented JSON, every value a string) and
    // answers. An answer that does not parse reads as an empty object, so
    // every value read from it is empty.
    static constexpr const char* kQrClientId = "8302157746190385";
    static constexpr const char* kQrProductId = "7968e2d41f3c1c45";
    // The same account identifiers the library is started with.
    static constexpr const char* kCloudAppId = "4031872265904418";
    static constexpr const char* kCloudCompanyId = "82539d62f0f54b78";

    // {"client_id", "login": {"app_id", "company_id", "mode": "term",
    // "product_id"}}.
    static QString getQrLoginData();
    // The "href" of the "self" and "query" elements of the "login" array
    // (relations compared case-sensitively; a later element of the same
    // relation wins). The token stays empty.
    static LoginHrefInfo getHrefInfo(const QString& reply);
    // The answer's "code".
    static QString getQueryCode(const QString& reply);
    // {"client_id", "code", "grant_type": "qr_code"}.
    static QString getTokenQueryData(const QString& code);
    // The answer's "access_token" and "openid".
    static QPair<QString, QString> getTokenInfo(const QString& reply);
};
