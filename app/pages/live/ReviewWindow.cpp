/*
 * Lays out the live page and joins its three parts: the side bar, the play view with its cards,
 * and the tool bar. The play view reports the selected card, and onSelectCardChange moves the tool
 * bar's connection to it, so that one card at a time gets the tool ids. State comes back the other
 * way, from the card's sendToolStateChange through onCardToolStateChange to the bar. The page
 * itself handles full screen, zoom, PTZ and the light mode.
 */
#include "ReviewWindow.h"

#include "GlobalMessage.h"
#include "IconButton.h"
#include "LiveTool.h"
#include "ReviewPlayCardWidget.h"
#include "ReviewPlayView.h"
#include "ReviewSidebarView.h"
#include "ReviewToolBarsView.h"
#include "SdkManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

ReviewWindow::ReviewWindow(QWidget* parent) : BaseContentWindow(parent)
{
    setBackgroundColor(QColor("#FFFFFF"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_sidebar = new ReviewSidebarView(this);
    layout->addWidget(m_sidebar);

    auto* strip = new QFrame(this);
    strip->setFixedWidth(16);
    // The dot limits the style to plain QFrame objects, so that it does not reach children of a
    // derived class.
    strip->setStyleSheet(QStringLiteral(".QFrame{border:none;background:#DDDDDD}"));
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebarBtn = new IconButton(QStringLiteral("arrow_sidebar"), strip);
    m_sidebarBtn->setCheckedIconName(QStringLiteral("arrow_sidebar_checked"));
    m_sidebarBtn->setCheckable(true);
    m_sidebarBtn->setFixedSize(16, 16);
    m_sidebarBtn->setIconSize(11, 11);
    stripLayout->addWidget(m_sidebarBtn, 0, Qt::AlignCenter);
    layout->addWidget(strip);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_playView = new ReviewPlayView(this);
    column->addWidget(m_playView, 1);
    m_toolBars = new ReviewToolBarsView(this);
    m_toolBars->setFixedHeight(56);
    column->addWidget(m_toolBars);
    layout->addLayout(column, 1);

    connect(m_sidebarBtn, &IconButton::clicked, this, &ReviewWindow::onSidebarBtnClicked);
    // Made before any card binds to the bar, so that the page acts on an id
    // before the selected card does.
    connect(m_toolBars, &ReviewToolBarsView::sendBtnClicked, this, &ReviewWindow::onBottomBtnClicked);
    connect(m_toolBars, &ReviewToolBarsView::sendSplitScreenMode, this, &ReviewWindow::onSplitModeChange);
    connect(m_toolBars, &ReviewToolBarsView::sendLightMode, this, &ReviewWindow::onLightMode);
    connect(m_playView, &ReviewPlayView::sendSetSplitMode, this, &ReviewWindow::onSetSplitMode);
    connect(m_playView, &ReviewPlayView::sendSetSidebarVisible, this, &ReviewWindow::onSetSidebarVisible);
    // A card menu's ids come from the view and not from the bar, so they reach this slot without
    // passing through the bar's connection to the selected card.
    connect(m_playView, &ReviewPlayView::sendCardMenuActionClicked, this, &ReviewWindow::onBottomBtnClicked);
    connect(m_playView, &ReviewPlayView::sendSelectCardChange, this, &ReviewWindow::onSelectCardChange);

    // Comes after the connections, so that signals the view sends while it takes the saved mode
    // reach the page.
    m_playView->onSplitModeChange(ConfigManager::getInstance()->getReviewSplitScreenMode(), -1);
}

ReviewWindow::~ReviewWindow()
{
    // Unbinds the card while the bars still exist; the child widgets are deleted only after this
    // body, and by then the card's state signal no longer leads here.
    onSelectCardChange(nullptr);
}

void ReviewWindow::onSidebarBtnClicked(bool checked)
{
    // The button has already changed its state when the click arrives: checked now means slide
    // out.
    if (checked)
        m_sidebar->hideSidebar();
    else
        m_sidebar->showSidebar();
}

void ReviewWindow::onSplitModeChange(SplitScreenMode mode)
{
    m_playView->onSplitModeChange(mode, -1);
}

void ReviewWindow::onBottomBtnClicked(int id)
{
    // Handles only the ids that concern the whole page; a tool bar click also goes to the selected
    // card by its own connection.
    switch (id) {
    case LiveTool::FullScreen:
        emit GlobalMessage::getInstance()->sendFullWidget(m_playView);
        break;
    case LiveTool::Zoom:
        if (m_selectedCard && m_selectedCard->isNormalPlaying())
            emit GlobalMessage::getInstance()->sendFullWidget(m_selectedCard);
        break;
    // The card may be null here, and the panel then opens with no camera to drive.
    case LiveTool::Ptz:
        m_sidebar->showPtz();
        onSetSidebarVisible(true);
        m_sidebar->setCurPlayCardWidget(m_selectedCard);
        break;
    default:
        break;
    }
}

void ReviewWindow::onLightMode(int mode)
{
    // The mode is the number held by the chosen light menu entry, and it is set on the device, not
    // on the card.
    if (m_selectedCard && m_selectedCard->isPlaying())
        SdkManager::getInstance()->setLightMode(m_selectedCard->getDeviceId(), enum_ZJ_IRMODE(mode));
}

void ReviewWindow::onSetSplitMode(SplitScreenMode mode)
{
    // Sets the split button's icon and saves the mode, which the constructor reads back; it emits
    // nothing, so the change does not return to the view.
    m_toolBars->setSplitMenuMode(mode);
}

// Goes through a click so that the button and the side bar change together. With the bar hidden
// the button is checked, so a call with true clicks it, unchecks it and runs showSidebar; if the
// bar is already as asked, nothing happens.
void ReviewWindow::onSetSidebarVisible(bool visible)
{
    // The toggle is checked exactly while the side bar is (or slides) out.
    if (visible == m_sidebarBtn->isChecked())
        m_sidebarBtn->click();
}

void ReviewWindow::onSelectCardChange(ReviewPlayCardWidget* card)
{
    // Needed even when the same card is selected again: a second connection would run each tool id
    // twice on it.
    if (m_selectedCard) {
        disconnect(m_toolBars, &ReviewToolBarsView::sendBtnClicked, m_selectedCard,
                   &ReviewPlayCardWidget::onToolBtnClicked);
        disconnect(m_selectedCard, &ReviewPlayCardWidget::sendToolStateChange, this,
                   &ReviewWindow::onCardToolStateChange);
    }
    // Must be set before onCardToolStateChange runs below, which reads the card from here.
    m_selectedCard = card;
    if (card) {
        connect(m_toolBars, &ReviewToolBarsView::sendBtnClicked, card, &ReviewPlayCardWidget::onToolBtnClicked);
        connect(card, &ReviewPlayCardWidget::sendToolStateChange, this, &ReviewWindow::onCardToolStateChange);
        // Mirrors the new card at once, since its signal comes only with a later change.
        onCardToolStateChange();
    } else {
        m_toolBars->updateState(nullptr);
    }
    m_sidebar->setCurPlayCardWidget(card);
}

void ReviewWindow::onCardToolStateChange()
{
    ReviewPlayCardWidget* card = m_selectedCard.data();
    if (!card)
        return;
    if (card->hasDevice()) {
        // Any state but idle counts as playing for the button.
        m_toolBars->setPlayState(card->getPlayStatus() != win::PlayIdle);
        m_toolBars->setVoiceState(card->isVoiceOn());
        m_toolBars->setStream(card->isMainStream());
        m_toolBars->setTalkState(card->isTalking());
    }
    // Runs for a card without a device too, as this call decides which buttons are enabled.
    m_toolBars->updateState(card);
}
