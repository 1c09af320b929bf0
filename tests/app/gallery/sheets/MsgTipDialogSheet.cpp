#include "GallerySheet.h"
#include "MsgTipDialog.h"

WARDEYE_GALLERY_SHEET(MsgTipDialog)
{
    sheet.addRow("Question");
    sheet.addCell("warning", new MsgTipDialog(QStringLiteral("Delete the group \"Front yard\"?")));
    sheet.addCell("long text",
                  new MsgTipDialog(QStringLiteral("Stop"),
                                   QStringLiteral("A recording is running on this camera. Leaving the page stops the "
                                                  "recording and keeps what was recorded so far. Leave anyway?")));
    sheet.addCell("Chinese", new MsgTipDialog(QStringLiteral("確定要刪除群組「前院」嗎？")));
}
