/*
 * Draws the sliding switch at rest, half way, disabled and recoloured; knob() calls the
 * animation's timeout handler itself, so a moving switch is caught at a fixed step and not at a
 * moment of the clock.
 */
#include "GallerySheet.h"
#include "SlidingButton.h"


namespace {

SlidingButton *knob(bool on, bool enabled, int stepsBack = 0)
{
    auto *b = new SlidingButton();
    b->resize(50, 24);
    b->setEnabled(enabled);
    if (on) {
        b->setToggled(true);
        // Run the animation to its end, then part of the way back.
        while (b->isAnimating())
            b->onTimeout();
        if (stepsBack > 0) {
            // With stepsBack at 10, ten steps towards off are run and the knob stays there.
            b->setToggled(false);
            for (int i = 0; i < stepsBack; ++i)
                b->onTimeout();
        }
    }
    return b;
}

} // namespace

WARDEYE_GALLERY_SHEET(SlidingButton)
{
    sheet.addRow("Switch, 50 x 24");
    sheet.addCell("off", knob(false, true));
    sheet.addCell("on", knob(true, true));
    sheet.addCell("half way", knob(true, true, 10));
    sheet.addCell("off, disabled", knob(false, false));
    SlidingButton *coloured = knob(true, true);
    coloured->setCheckedColor(QColor("#F4F7FF"));
    sheet.addCell("on, checked knob colour", coloured);
}
