/*
 * Stores the split mode it is given. Its other setters and its click slots have empty bodies, so
 * calling them changes no state here.
 */
#include "ReviewToolBarsView.h"

ReviewToolBarsView::ReviewToolBarsView(QWidget* parent) : QWidget(parent) {}

void ReviewToolBarsView::setSplitMenuMode(SplitScreenMode mode)
{
    m_splitMode = mode;
}

void ReviewToolBarsView::setPlayState(bool) {}
void ReviewToolBarsView::setVoiceState(bool) {}
void ReviewToolBarsView::setStream(bool) {}
void ReviewToolBarsView::setTalkState(bool) {}
void ReviewToolBarsView::initBtnCheckedState() {}
void ReviewToolBarsView::updateState(ReviewPlayCardWidget*) {}

// Null for every index, so a caller has to test the result before using it.
IconButton* ReviewToolBarsView::button(int) const
{
    return nullptr;
}

void ReviewToolBarsView::onSplitMenuClicked(QAction*) {}
void ReviewToolBarsView::onLightModeMenuClicked(QAction*) {}
void ReviewToolBarsView::onTalkBtnClicked() {}
void ReviewToolBarsView::onSiteVideoTourBtnClicked() {}
