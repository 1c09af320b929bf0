/*
 * Builds tab bars from a list of labels, a width and a head gap, to show how the tabs share the
 * room.
 */
#include "GallerySheet.h"
#include "PushTabBar.h"

#include <QPushButton>

namespace {

PushTabBar *bar(const QStringList &tabs, int width, int head, int checked)
{
    auto *b = new PushTabBar();
    for (const QString &tab : tabs)
        b->addTab(tab, -1);
    b->setHeadSpacing(head);
    b->resize(width, 48);
    // Index 0 is not clicked, as the bar starts with its first tab chosen. Other tabs get a real
    // click(), which also runs whatever is connected to the button.
    if (checked > 0)
        b->tabButton(checked)->click();
    return b;
}

} // namespace

WARDEYE_GALLERY_SHEET(PushTabBar)
{
    sheet.addRow("Tabs");
    sheet.addCell("first chosen", bar({"Device code", "LAN search", "QR code"}, 560, 0, 0));
    sheet.addCell("third chosen, head gap 20", bar({"Device code", "LAN search", "QR code"}, 560, 20, 2));
    sheet.addRow("Narrow bar, long labels");
    sheet.addCell("equal shares", bar({"Add by device code", "Search the local network"}, 300, 0, 1));
    sheet.addCell("Chinese", bar({QStringLiteral("設備碼添加"), QStringLiteral("區域網路搜尋")}, 400, 0, 0));
}
