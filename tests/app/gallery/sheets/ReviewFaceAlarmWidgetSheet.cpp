/*
 * Shows the face list empty, filled and at side-bar width, then single entries plain and hovered.
 * The events are made up by face() and the pictures drawn by portrait(). Events go in through
 * addFaceEvent(), and pictures are set afterwards on the entry widgets, which are found again by
 * the aiId that face() gave them.
 */
#include "BaseListWidget.h"
#include "GallerySheet.h"
#include "ReviewFaceAlarmWidget.h"
#include "ReviewFaceCaptureItemWidget.h"

#include <QPainter>

namespace {

AlarmEventInfo face(int n, const QString& name)
{
    AlarmEventInfo info;
    info.deviceId = QStringLiteral("WDP0000001");
    info.playType = 2;
    info.eventType = 100002;
    info.eventId = QStringLiteral("gallery-face-%1").arg(n);
    // Pads the number to four digits, so 1 gives face-0001. The sheet looks entries up by this
    // text, so the two must agree.
    info.aiId = QStringLiteral("face-%1").arg(n, 4, 10, QLatin1Char('0'));
    info.personName = name;
    info.start = QDateTime(QDate(2026, 3, 1), QTime(9, 30)).addSecs(n * 191);
    info.duration = 30;
    info.end = info.start.addSecs(30);
    return info;
}

QPixmap portrait(const QColor& color)
{
    QPixmap picture(86, 86);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color.lighter(150));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(28, 14, 30, 34);
    // Reaches down to y 102 in an 86 px picture, so the lower part is cut off and the rest reads
    // as shoulders.
    painter.drawEllipse(14, 52, 58, 50);
    return picture;
}

} // namespace

WARDEYE_GALLERY_SHEET(ReviewFaceAlarmWidget)
{
    sheet.addRow("List");
    auto* empty = new ReviewFaceAlarmWidget();
    empty->resize(360, 240);
    sheet.addCell("no faces", empty);
    auto* list = new ReviewFaceAlarmWidget();
    list->resize(360, 480);
    list->addFaceEvent(face(1, QStringLiteral("Alice Chen")));
    list->addFaceEvent(face(2, QStringLiteral("Stranger")));
    list->addFaceEvent(face(3, QStringLiteral("Bruno Diaz")));
    // An entry can be found only after addFaceEvent() has added it, so the pictures follow the
    // events. Face 2 gets none and shows how an entry looks without one.
    qobject_cast<ReviewFaceCaptureItemWidget*>(list->listWidget()->getItemWidget(QStringLiteral("face-0001")))
        ->updateImage(portrait(QColor("#5A80E5")));
    qobject_cast<ReviewFaceCaptureItemWidget*>(list->listWidget()->getItemWidget(QStringLiteral("face-0003")))
        ->updateImage(portrait(QColor("#47A06E")));
    sheet.addCell("three faces, newest first", list);
    // As wide as it is in the live page's side bar: the title steps down
    // rather than being cut by the count.
    auto* narrow = new ReviewFaceAlarmWidget();
    narrow->resize(288, 240);
    // Sets the count alone; no event is added to the list.
    narrow->setFaceNum(128);
    sheet.addCell("side bar width, 128 faces", narrow);

    sheet.addRow("Entry");
    auto* plain = new ReviewFaceCaptureItemWidget(face(4, QStringLiteral("Chioma Obi")));
    plain->resize(320, 86);
    plain->updateImage(portrait(QColor("#C0703A")));
    sheet.addCell("plain", plain);
    // Same event and picture as the plain entry, so the two cells differ only in the hover.
    auto* hovered = new ReviewFaceCaptureItemWidget(face(4, QStringLiteral("Chioma Obi")));
    hovered->resize(320, 86);
    hovered->updateImage(portrait(QColor("#C0703A")));
    hovered->setHovered(true);
    sheet.addCell("hovered", hovered);
}
