/*
 * Shows the play mask in ten states, each on a new 240x135 widget, so no cell carries anything
 * over from another state.
 */
#include "GallerySheet.h"
#include "PlayMask.h"

namespace {

QWidget* mask(PlayMask::MaskState state, bool button = false)
{
    auto* widget = new PlayMask();
    // The type selector limits the dark background to the mask itself; a bare background rule
    // would also reach its child widgets.
    widget->setStyleSheet(QStringLiteral("PlayMask{background:#1E1E1E}"));
    widget->resize(240, 135);
    widget->setState(state);
    // Comes after setState(), so the state is already in place when the button is shown.
    if (button)
        widget->showBtn();
    return widget;
}

} // namespace

WARDEYE_GALLERY_SHEET(PlayMask)
{
    sheet.addRow("States");
    sheet.addCell("0 no device", mask(PlayMask::NoDevice));
    sheet.addCell("1 live loading", mask(PlayMask::LoadingLive));
    sheet.addCell("2 failed", mask(PlayMask::LoadFailed));
    sheet.addCell("3 offline", mask(PlayMask::DeviceOffline));
    sheet.addRow("More states");
    sheet.addCell("6 no recording", mask(PlayMask::NoRecording));
    sheet.addCell("7 no card", mask(PlayMask::NoTfCard));
    sheet.addCell("9 sleeping, button", mask(PlayMask::DeviceSleeping, true));
    sheet.addCell("10 traffic reminder", mask(PlayMask::TrafficReminder));
    sheet.addCell("12 device left", mask(PlayMask::DeviceLeft));
    sheet.addCell("13 waiting for video", mask(PlayMask::WaitingVideo));
}
