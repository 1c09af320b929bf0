/*
 * Puts message dialogs whose texts differ in length, script and number of lines on one gallery
 * row, constructing them without running them, so wrapping and sizing can be compared by eye.
 */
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
    // The \n characters force at least four lines whatever the width, unlike the long text above,
    // whose breaks depend on wrapping.
    sheet.addCell("sign-out with jobs",
                  new MsgTipDialog(QStringLiteral("Downloads running or waiting: 3\nConversions running or waiting: "
                                                  "1\nThey will be stopped.\nAre you sure you want to sign out?")));
    sheet.addCell("exit with jobs, Chinese",
                  new MsgTipDialog(QStringLiteral("正在进行或等待中的下载：12\n正在进行或等待中的转码：3\n"
                                                  "这些任务将被停止。\n确定要退出程序吗？")));
    // The path contains no space, so it is one long run without an ordinary word break.
    sheet.addCell("settings not saved",
                  new MsgTipDialog(QStringLiteral("Settings cannot be saved: the file "
                                                  "/home/someone/.config/Talvek/WardeyePro/system/config.ini "
                                                  "cannot be written.")));
}
