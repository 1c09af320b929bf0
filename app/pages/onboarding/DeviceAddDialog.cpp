/*
 * Shows three ways to add a device as pages of one stack and lets the tab bar pick the visible
 * one. A tab click arrives as an id, which is used directly as the page's index in the stack. All
 * pages are built with the dialog and stay alive while hidden, so switching tabs keeps their
 * state.
 */
#include "DeviceAddDialog.h"

#include "DeviceAddManuallyWidget.h"
#include "DeviceLANAddWidget.h"
#include "IconLabel.h"
#include "PushTabBar.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

DeviceAddOtherWidget::DeviceAddOtherWidget(QWidget* parent) : QWidget(parent)
{
    auto* image = new IconLabel(QString(), this);
    image->setFixedSize(320, 320);
    image->setImagePixmap(QStringLiteral("app_download"));
    auto* text = new QLabel(tr("text_scan_qr"), this);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(30);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
}

DeviceAddDialog::DeviceAddDialog(QWidget* parent) : BaseDialog(tr("wrap_title_add_device"), parent)
{
    resize(1230, 700);
    bottomFrame->hide();

    m_tabBar = new PushTabBar(this);
    m_tabBar->setFixedHeight(65);
    m_tabBar->setHeadSpacing(20);
    m_tabBar->setSpacing(20);
    // These ids double as stack indexes: LanTab is 0, CodeTab 1 and OtherTab 2. A new tab needs
    // its enum value and its addWidget call at the same position, or a click opens the wrong page.
    m_tabBar->addTab(tr("tab_label_search_device_lan"), LanTab);
    m_tabBar->addTab(tr("tab_label_add_devices"), CodeTab);
    m_tabBar->addTab(tr("tab_label_other_ways_add_devices"), OtherTab);

    m_stack = new QStackedWidget(this);
    m_lanPage = new DeviceLANAddWidget(m_stack);
    m_codePage = new DeviceAddManuallyWidget(m_stack);
    m_stack->addWidget(m_lanPage);
    m_stack->addWidget(m_codePage);
    m_stack->addWidget(new DeviceAddOtherWidget(m_stack));

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_stack, 1);
    setCentralLayout(layout);

    connect(m_tabBar, &PushTabBar::sendTabClicked, this, &DeviceAddDialog::onTabBarClicked);
}

int DeviceAddDialog::currentPage() const
{
    return m_stack->currentIndex();
}

void DeviceAddDialog::onTabBarClicked(int id)
{
    // An id without a page leaves the current page showing.
    if (id >= 0 && id < m_stack->count())
        m_stack->setCurrentIndex(id);
}
