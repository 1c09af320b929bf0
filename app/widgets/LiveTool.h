#pragma once

// The live view's actions, one int id each, shared by the card's tool bar,
// the card's context menu, the page tool bar, the live page and the card.
// The card carries out Play to Zoom, Talk and Flip to Snapshot; the live page
// Zoom (the card full-window), Ptz, Light and FullScreen.
namespace LiveTool {
enum Id : int {
    Play = 10, // pause or resume
    Voice = 11,
    Replay = 12, // instant replay of the last minutes
    Zoom = 13,   // digital zoom
    Stream = 14, // main or sub-stream
    Ptz = 15,
    Talk = 16,
    Light = 17,
    Flip = 18,
    Record = 19, // local recording
    Snapshot = 20,
    FullScreen = 21, // the whole grid full-window
    // The context menu's split entries are this plus the split mode.
    SplitBase = 57,
};
} // namespace LiveTool
