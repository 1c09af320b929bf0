/*
 * Builds the side bar from two nested stacks and animates its width. The outer stack swaps the
 * page of lists for the PTZ panel, and the inner one swaps the two lists under their tabs, so a
 * visit to the PTZ panel leaves the chosen tab as it was. showSidebar and hideSidebar only set the
 * direction and start one shared timer; onTimeout does the moving and ends the slide.
 */
#include "ReviewSidebarView.h"

#include "IconButton.h"
#include "PtzOperationWidget.h"
#include "ReviewDeviceListWidget.h"
#include "ReviewFaceAlarmWidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

ReviewSidebarView::ReviewSidebarView(QWidget* parent) : QFrame(parent)
{
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_outerStack = new QStackedWidget(this);
    layout->addWidget(m_outerStack);

    auto* lists = new QWidget(m_outerStack);
    auto* listsLayout = new QVBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->setSpacing(0);
    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(0);
    m_deviceTab = makeTab(QStringLiteral("device_title"), QStringLiteral("device_title_checked"),
                          tr("wrap_title_device_list"));
    m_faceTab = makeTab(QStringLiteral("face_title"), QStringLiteral("face_title_checked"),
                        tr("tab_label_face_capture"));
    tabs->addWidget(m_deviceTab);
    tabs->addWidget(m_faceTab);
    listsLayout->addLayout(tabs);
    m_innerStack = new QStackedWidget(lists);
    m_deviceList = new ReviewDeviceListWidget(m_innerStack);
    m_faceList = new ReviewFaceAlarmWidget(m_innerStack);
    m_innerStack->addWidget(m_deviceList);
    m_innerStack->addWidget(m_faceList);
    listsLayout->addWidget(m_innerStack, 1);
    // Must be the first page added: closePtz goes back to the lists by index 0.
    m_outerStack->addWidget(lists);
    m_ptzWidget = new PtzOperationWidget(m_outerStack);
    m_outerStack->addWidget(m_ptzWidget);

    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    // The ids are the lists' indexes in the inner stack, since onTitleBtnClicked uses the id as
    // the index.
    m_tabGroup->addButton(m_deviceTab, 0);
    m_tabGroup->addButton(m_faceTab, 1);

    m_slideTimer = new QTimer(this);
    connect(m_slideTimer, &QTimer::timeout, this, &ReviewSidebarView::onTimeout);
    connect(m_ptzWidget, &PtzOperationWidget::sendClosePtz, this, &ReviewSidebarView::closePtz);
    connect(m_tabGroup, &QButtonGroup::idClicked, this, &ReviewSidebarView::onTitleBtnClicked);
    // Checks the first tab; its list is already the current page, as the first one added.
    m_deviceTab->click();
}

IconButton* ReviewSidebarView::makeTab(const QString& icon, const QString& checkedIcon, const QString& text)
{
    // The side bar is only the tab's first parent: adding the tab row to the lists' layout moves
    // it to that page, so it disappears with the lists.
    auto* tab = new IconButton(icon, this);
    tab->setCheckedIconName(checkedIcon);
    tab->setCheckable(true);
    tab->setFixedHeight(50);
    tab->setIconSize(16, 16);
    tab->setAdaptiveSize(false);
    tab->setRadius(0);
    tab->setMargin(30);
    tab->setBackgroundColor(QColor("#F2F2F2"), QColor("#5A80E5"));
    tab->setTextColor(QColor("#333333"), QColor(Qt::white));
    tab->setText(text);
    return tab;
}

int ReviewSidebarView::currentTab() const
{
    return m_innerStack->currentIndex();
}

void ReviewSidebarView::onTitleBtnClicked(int id)
{
    if (id != m_innerStack->currentIndex())
        m_innerStack->setCurrentIndex(id);
}

void ReviewSidebarView::showSidebar()
{
    // A finished hide has hidden the widget, so it must be shown before it can widen.
    show();
    m_slideStep = 45;
    m_slideTimer->start(20);
}

void ReviewSidebarView::hideSidebar()
{
    // A call in the middle of a slide turns it round from the width reached: at 120 px a show goes
    // on to 165, a hide to 75.
    m_slideStep = -45;
    m_slideTimer->start(20);
}

void ReviewSidebarView::onTimeout()
{
    // The current width is the slide's only record of its position. From 300 a hide runs 255, 210
    // and so on to 30, then is bounded to 0, which takes seven ticks or about 140 ms.
    const int width = qBound(0, this->width() + m_slideStep, kWidth);
    setFixedWidth(width);
    if (width <= 0) {
        m_slideTimer->stop();
        hide();
    } else if (width >= kWidth) {
        m_slideTimer->stop();
        setFixedWidth(kWidth);
    }
}

void ReviewSidebarView::showPtz()
{
    m_outerStack->setCurrentWidget(m_ptzWidget);
}

void ReviewSidebarView::closePtz()
{
    m_outerStack->setCurrentIndex(0);
}

bool ReviewSidebarView::isPtzMode() const
{
    return m_outerStack->currentWidget() == m_ptzWidget;
}

void ReviewSidebarView::setCurPlayCardWidget(ReviewPlayCardWidget* card)
{
    m_ptzWidget->setCurPlayCardWidget(card);
}
