#pragma once

#include <QString>

// What the live page's tool bar reads of the selected card to enable its
// buttons. The live card implements it; the live page binds the selected
// card to the bar. GUI thread only.
class LiveToolSource
{
public:
    virtual bool isPlaying() const = 0;
    // Live play without zoom, recording, replay, tour or picture-in-picture.
    virtual bool isNormalPlaying() const = 0;
    virtual bool isTourPlaying() const = 0;
    virtual bool isInstantReplay() const = 0;
    virtual QString getDeviceId() const = 0;

protected:
    ~LiveToolSource() = default;
};
