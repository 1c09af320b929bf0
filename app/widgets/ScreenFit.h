#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Windows and dialogs fit the screen they open on. Their sizes are drawn for
// a large screen (a main window of 1500 x 900, dialogs up to 1500 x 928);
// on a laptop's 1366 x 768, or at a scale of 2 (2560 x 1600 is 1280 x 800),
// the screen's available geometry bounds both the minimum and the first
// size, and the layout gives the room up where it stretches (a picture, a
// video). GUI thread only.
namespace ScreenFit {

// The screen `window` is on, or opens on: its parent's, else the one its
// geometry lies on, else the primary one. Null without any screen.
QScreen* screenOf(const QWidget* window);

// The available geometry of that screen (its whole geometry where nothing
// is reserved); null without a screen, and on the offscreen platform.
QRect availableGeometry(const QWidget* window);

// `wanted`, no wider and no taller than `area`; an empty area bounds
// nothing.
QSize bounded(const QSize& wanted, const QRect& area);
QSize bounded(const QWidget* window, const QSize& wanted);

// `geometry` shrunk to `area` where it is larger, and moved inside it.
QRect inside(const QRect& geometry, const QRect& area);

// A top-level window's minimum and first size, each bounded by its screen.
void setSizes(QWidget* window, const QSize& minimum, const QSize& first);

// A window of one size whatever its content (a fixed size), bounded by its
// screen.
void setFixedSize(QWidget* window, const QSize& size);

// A window about to show: larger than its screen's available geometry, it
// is made as small as its minimum allows, and it is moved inside that
// geometry.
void keepOnScreen(QWidget* window);

} // namespace ScreenFit
