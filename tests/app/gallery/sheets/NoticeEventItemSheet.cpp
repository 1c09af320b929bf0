// The event notification card with every event type name the cloud gives, in
// the three languages, at the pop-up's width: a long name is cut with "…"
// and never mid-glyph.
#include "ConfigManager.h"
#include "GalleryAccount.h"
#include "GallerySheet.h"
#include "NoticeEventItemWidget.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

// One camera that files an event of every kind the cloud names.
const char* const kNoticeWorld = R"json({
  "accounts": [{"userId": "u43000001", "mobile": "86-13500000021", "password": "Wardeye_2026"}],
  "groups": [{"id": "g1", "name": "Home", "owner": "u43000001", "members": []}],
  "devices": [
    {"id": "NT00000001", "owner": "u43000001", "group": "g1", "name": "Driveway", "faceAi": true,
     "events": [100000, 100001, 100002, 100009, 100016, 100020, 200002, 100100, 103401, 103700]}
  ]})json";

const int kTypes[] = {100016, 100020, 100009, 100000, 100001, 100002, 200002, 100100, 103401, 103700};

// The cards one under another, as the pop-up lists them (418 px wide).
QWidget* cards()
{
    auto* column = new QWidget();
    column->setFixedWidth(418);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    int n = 0;
    for (const int type : kTypes) {
        AlarmEventInfo info;
        info.deviceId = QStringLiteral("NT00000001");
        info.playType = 2;
        info.eventType = type;
        info.eventId = QStringLiteral("notice-gallery-%1").arg(++n);
        info.start = QDateTime(QDate(2026, 12, 15), QTime(0, 17, 5)).addSecs(n * 61);
        info.duration = 30;
        info.end = info.start.addSecs(30);
        auto* card = new NoticeEventItemWidget(column);
        card->setAlarmEventInfo(info);
        card->cancelPicture();
        layout->addWidget(card);
    }
    return column;
}

} // namespace

WARDEYE_GALLERY_SHEET(NoticeEventItem)
{
    sheet.addRow("Every event type's name on a notification card (418 px), the longest first");
    // The cloud names the types in the language the library was started in.
    galleryInLanguages([&](const QString& lang) {
        GalleryAccount account(kNoticeWorld, QStringLiteral("13500000021"));
        sheet.addCell(lang, cards());
    });
}
