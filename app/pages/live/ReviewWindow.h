#pragma once

#include "BaseContentWindow.h"
#include "ConfigManager.h"
#include "ReviewPlayCardWidget.h"

#include <QPointer>

class IconButton;
class ReviewPlayView;
class ReviewSidebarView;
class ReviewToolBarsView;

// The live page: the side bar with the device and face lists, a thin strip
// with the side bar's toggle, and the live grid over the page tool bar. It
// binds the page tool bar and the PTZ panel to the selected card (the bar's
// ids reach the card, and the bar mirrors the card's state) and carries out
// the actions that concern the page rather than one card. The page's own
// connection to the bar is older than the card's, so the page handles an id
// before the card.
// GUI thread only; lives as long as the main window.
class ReviewWindow : public BaseContentWindow
{
    Q_OBJECT

public:
    explicit ReviewWindow(QWidget* parent = nullptr);
    ~ReviewWindow() override;

    ReviewSidebarView* sidebar() const { return m_sidebar; }
    ReviewPlayView* playView() const { return m_playView; }
    ReviewToolBarsView* toolBars() const { return m_toolBars; }
    IconButton* sidebarButton() const { return m_sidebarBtn; }
    ReviewPlayCardWidget* selectedCard() const { return m_selectedCard; }

public slots:
    void onSidebarBtnClicked(bool checked);
    void onSplitModeChange(SplitScreenMode mode);
    void onBottomBtnClicked(int id);
    void onLightMode(int mode);
    void onSetSplitMode(SplitScreenMode mode);
    void onSetSidebarVisible(bool visible);
    void onSelectCardChange(ReviewPlayCardWidget* card);
    // Pushes the selected card's play, sound, stream and talk state to the
    // page tool bar and enables what the card allows.
    void onCardToolStateChange();

private:
    ReviewSidebarView* m_sidebar = nullptr;
    IconButton* m_sidebarBtn = nullptr;
    ReviewPlayView* m_playView = nullptr;
    ReviewToolBarsView* m_toolBars = nullptr;
    QPointer<ReviewPlayCardWidget> m_selectedCard;
};
