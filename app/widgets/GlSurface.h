#pragma once

class QWidget;

// Top-level windows are raster-only until one comes to hold a GL view: a
// window that shows no video loads no GL library (on software OpenGL that is
// about 50 MB and a tenth of a second). The first GL view that joins a window
// gives it a surface that can compose GL content; a window on screen has its
// native window made again for it, once, keeping its geometry, its state
// (maximised, full screen) with the normal geometry a restore returns to,
// its focus, and its stay-on-top windows above it.
namespace GlSurface {

// Called once at start, before the first window is made.
void useRasterWindows();

// The software rasteriser (Mesa's llvmpipe) starts a thread per core, and
// every view's small picture it draws wakes and joins them all; the decoders
// and the players need cores too. With many windows playing on a busy
// machine its threads wait on each other and pictures are dropped, so it is
// left half the cores unless the user set LP_NUM_THREADS. A GPU's driver
// ignores the setting. Called once at start, before the first GL context.
void limitSoftwareRasterThreads();

// The rasteriser's threads on a machine of `cores`.
int softwareRasterThreads(int cores);

enum When {
    // The view was just put in the window and is not on screen yet.
    Now,
    // From inside the view's show, which may run inside its window's own.
    Later,
};

// `view` is a GL view that joins a window. A hidden window is only given its
// new surface type. A window on screen is hidden and shown again: at once
// for `Now`, from the event loop before its next repaint for `Later`. A
// window not made yet is left until it is shown, when its views are seen
// again.
void prepareWindowOf(QWidget* view, When when);

} // namespace GlSurface
