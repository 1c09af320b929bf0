/*
 * Shows toasts in two ways: single ones handed to the sheet as widgets, and groups pictured on a
 * temporary window by toastStackPicture(). The second way is needed because the toasts from
 * showMisTips() are top-level windows of their own, which a grab of the window below leaves out.
 * The helper therefore looks them up afterwards, paints the visible ones into the picture and
 * counts the hidden ones.
 */
#include "GallerySheet.h"
#include "MsgTipToast.h"

#include <QApplication>
#include <QPainter>

namespace {

// A plain window of `size` with the toasts `texts` shown on it at once,
// painted where they stood; the toasts still waiting for room are listed
// under the window. The window and the toasts are closed.
QImage toastStackPicture(const QSize& size, const QStringList& texts)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#DDE3EA")));
    window.setPalette(palette);
    window.resize(size);
    window.show();
    // Lets the window's show events run before any toast is placed against it.
    QApplication::processEvents();
    for (const QString& text : texts)
        MsgTipToast::showMisTips(text, &window);
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    QStringList waiting;
    QPainter painter(&image);
    // The search covers every top-level toast of the application, not just those of this window,
    // so each is deleted once handled; one left over would turn up in the next picture.
    // topLevelWidgets() returns a list by value, which the deletions do not change.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* toast = qobject_cast<MsgTipToast*>(w);
        if (!toast)
            continue;
        // The toast is a top-level window, so its pos() is in screen coordinates, while the
        // painter works in those of the window.
        if (toast->isVisible())
            painter.drawPixmap(window.mapFromGlobal(toast->pos()), toast->grab());
        else
            waiting << toast->text();
        delete toast;
    }
    if (!waiting.isEmpty()) {
        painter.setPen(Qt::black);
        // With a height of 300 the text box runs from y 278 to 298, inside the picture's bottom
        // edge.
        painter.drawText(QRect(8, size.height() - 22, size.width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("waiting: %1").arg(waiting.size()));
    }
    return image;
}

} // namespace

WARDEYE_GALLERY_SHEET(MsgTipToast)
{
    sheet.addRow("As shown (on the sheet's grey)");
    sheet.addCell("one line", MsgTipToast::makeToast(QStringLiteral("Settings saved")));
    sheet.addCell("two lines", MsgTipToast::makeToast(QStringLiteral("Network failure\nPlease try again later")));
    sheet.addCell("empty", MsgTipToast::makeToast(QString()));
    sheet.addCell("Chinese", MsgTipToast::makeToast(QStringLiteral("網路連線失敗，請稍後再試")));
    sheet.addRow("Before the entry points set the look");
    sheet.addCell("plain", new MsgTipToast(QStringLiteral("Plain")));
    auto* fading = MsgTipToast::makeToast(QStringLiteral("Half faded"));
    fading->setBackgroundAlphaF(0.3);
    sheet.addCell("lighter background", fading);
    sheet.addRow("Fitted to a window 400 px wide (the snapshot message)");
    const QString saved = QStringLiteral(
        "Screenshot saved successfully (/home/someone/Pictures/Screenshots/Front Door_20261231235959.png)");
    auto* path = MsgTipToast::makeToast(saved);
    // Passes 400 - 2 * 16 - 30 = 338 px.
    path->fitWidth(400 - 2 * 16 - 30);
    sheet.addCell("long path", path);
    auto* chinese = MsgTipToast::makeToast(
        QStringLiteral("截图保存成功（/home/someone/Pictures/Screenshots/前门_20261231235959.png）"));
    chinese->fitWidth(400 - 2 * 16 - 30);
    sheet.addCell("Chinese", chinese);
    sheet.addRow("Shown together on one window: stacked, a repeated text once, the overflow waiting");
    const QString added = QStringLiteral("Device added successfully (WDP0000032)");
    sheet.addCell("double-click on Add",
                  toastStackPicture(QSize(620, 300), {added, QStringLiteral("The device is already in the list")}));
    sheet.addCell(
        "group refused",
        toastStackPicture(QSize(620, 300),
                          {added, added, QStringLiteral("Failed to add group (up to 20 groups can be created)"),
                           QStringLiteral("Added to the group \"Default Group\" instead")}));
    QStringList many;
    // Gives nine different texts, WDP0000041 to WDP0000049, so none is dropped as a repeat.
    for (int i = 1; i <= 9; ++i)
        many << QStringLiteral("Failed to add device (WDP00000%1)").arg(40 + i);
    sheet.addCell("Add All of nine refused", toastStackPicture(QSize(620, 300), many));
}
