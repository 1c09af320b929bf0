#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Which screen a window is on, what bounds it and where it is placed, for
// every window of the program. Their sizes are drawn for a large screen (a
// main window of 1500 x 900, dialogs up to 1500 x 928); on a laptop's
// 1366 x 768, or at a scale of 2 (2560 x 1600 is 1280 x 800), the screen's
// available geometry bounds both the minimum and the first size, and the
// layout gives the room up where it stretches (a picture, a video). A
// window sized here keeps its bounds for the screen it is on as it moves to
// another.
//
// Places are in the program's (logical) pixels. With a scale, each screen
// keeps its place on the desktop (its origin in the server's, native,
// pixels) and only its size is divided by the scale: a logical point is
// that origin plus the native distance from it divided by the screen's
// ratio. Between two such screens lie logical points on no screen, so a
// distance the pointer moved across them is not the distance it moved on
// the desktop. GUI thread only.
namespace ScreenFit {

// The screen `window` is on, or opens on: its parent's, else the one its
// geometry lies on, else the primary one. Null without any screen.
QScreen* screenOf(const QWidget* window);

// The available geometry of that screen (its whole geometry where nothing
// is reserved); null without a screen, and on the offscreen platform.
QRect availableGeometry(const QWidget* window);
// The same for `screen`.
QRect areaOf(const QScreen* screen);

// `wanted`, no wider and no taller than `area`; an empty area bounds
// nothing.
QSize bounded(const QSize& wanted, const QRect& area);
QSize bounded(const QWidget* window, const QSize& wanted);

// `geometry` shrunk to `area` where it is larger, and moved inside it.
QRect inside(const QRect& geometry, const QRect& area);

// A top-level window's minimum and first size, each bounded by its screen;
// the minimum follows the window to any other screen.
void setSizes(QWidget* window, const QSize& minimum, const QSize& first);

// The screen `rect` (logical) lies on: the one holding its centre, else the
// one it overlaps most; null when it is on none.
QScreen* screenUnder(const QRect& rect);

// A place kept from an earlier run brought inside the available geometry of
// the screen under it (on no screen: of the primary one), with the title
// bar and its buttons within reach; unchanged on the offscreen platform.
QRect keptPlace(const QRect& kept);
// The same for a window sized by setSizes that is to take that place: its
// minimum is bounded by that screen first, and the place, grown to that
// minimum, is brought inside the screen after, so that the window does not
// run past the screen's edge when it grows.
QRect keptPlace(QWidget* window, const QRect& kept);

// The screen under `rect` as screenUnder says; where it is on none (in the
// logical gap between two screens at a scale, say), the screen nearest its
// centre. Null without any screen.
QScreen* screenNear(const QRect& rect);

// The native point of the logical `point`: by the screen whose logical
// geometry holds it, else by `fallback` (a window's own screen), else the
// primary one.
QPoint toNative(const QPoint& point, const QScreen* fallback = nullptr);
// The logical top-left at which a top-level window of `size` shows its
// top-left corner at the native `topLeft`: mapped by the screen that would
// hold the window's centre there, as the toolkit maps a window's geometry
// (by `fallback` when that centre is on no screen). A window's place is
// never mapped by the screen under its corner alone: at a scale, a window
// whose corner is on one screen and its centre on another would be put
// elsewhere.
QPoint placeAtNative(const QPoint& topLeft, const QSize& size, const QScreen* fallback);

// A drag of a top-level window by the pointer, in the pixels the user sees:
// grabAt, at the press, is the pointer's distance from the window's corner
// in the server's pixels; draggedTo is where the window goes with the
// pointer now at `pointer` (logical), its corner at that distance across
// screens, its top no higher than the highest available top of the screens
// at or above the pointer, so that the pointer can still take its title.
QPoint grabAt(const QWidget* window, const QPoint& pointer);
QPoint draggedTo(const QWidget* window, const QPoint& pointer, const QPoint& grab);

// The geometry a window maximised (or full screen) on `screen` takes.
QRect wholeArea(const QScreen* screen, bool fullScreen);

// Centres a top-level window on `screen` (null: the primary one), within
// its available geometry.
void centreOn(QWidget* window, QScreen* screen);
// Centres a shown top-level window over `over`'s window, on the screen
// under that window. Along a side where that place runs off the screen's
// available geometry, the window is centred on the screen instead.
void centreOver(QWidget* window, const QWidget* over);

// Bounds `window`'s minimum size, as setSizes gave it, by `screen`: done by
// itself when the window moves to another screen; done ahead where the
// window is about to be placed on another one.
void boundBy(QWidget* window, QScreen* screen);

// A window sized by setSizes, in no state, fitted to the screen under its
// centre: its minimum bounded by that screen, and the window shrunk to the
// screen's available geometry where it is larger. Where a part of it then
// lies on no screen's available geometry, or its size changed, it is moved
// wholly inside that screen's; a window shown whole, also one straddling
// two screens side by side, stays where it is. Done by itself when such a
// window shows, comes to another screen, is restored, resized or moved by
// the window manager (a minimum raised for a larger screen grows it). While
// a mouse button is down nothing is done, so that a drag across the screens
// follows the pointer: pullIn does it when the button is let go.
void fitOnScreen(QWidget* window);
// The same, whatever the mouse buttons: for the end of a drag or a resize
// by the pointer.
void pullIn(QWidget* window);
// Whether the window holds a geometry of its own making that fitOnScreen
// leaves as it is (maximised or full screen where no window manager does
// it).
void setPlaceHeld(QWidget* window, bool held);

// A window of one size whatever its content (a fixed size), bounded by its
// screen.
void setFixedSize(QWidget* window, const QSize& size);

// A window about to show: larger than its screen's available geometry, it
// is made as small as its minimum allows, and it is moved inside that
// geometry.
void keepOnScreen(QWidget* window);

} // namespace ScreenFit
