/*
 * Remembers the play type it is given. The other operations have empty bodies, and startPlayback
 * returns -1 whatever device and time range it gets.
 */
#include "ReviewPlayToolbarWidget.h"

ReviewPlayToolbarWidget::ReviewPlayToolbarWidget(QWidget* parent) : QWidget(parent) {}

void ReviewPlayToolbarWidget::setPlayType(PlayType type)
{
    m_playType = type;
}

void ReviewPlayToolbarWidget::showTool() {}
void ReviewPlayToolbarWidget::hideTool() {}
void ReviewPlayToolbarWidget::setPlayState(bool) {}
void ReviewPlayToolbarWidget::setVoiceState(bool) {}
void ReviewPlayToolbarWidget::setStream(bool) {}
void ReviewPlayToolbarWidget::stopRecord() {}

int ReviewPlayToolbarWidget::startPlayback(const QString&, const QDateTime&, const QDateTime&)
{
    return -1;
}

void ReviewPlayToolbarWidget::stopPlayback() {}
void ReviewPlayToolbarWidget::onToolbarTimeout() {}
// Overrides the default painting with nothing, so the toolbar draws no content of its own.
void ReviewPlayToolbarWidget::paintEvent(QPaintEvent*) {}
