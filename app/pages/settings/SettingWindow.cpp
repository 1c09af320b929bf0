/*
 * Links a column of checkable buttons to a stack of views through shared ids: a button's id in the
 * group is also its view's index in the stack. A click travels from the group's idClicked to
 * onBtnGroupClicked, which hands the id to the stack. The constructor builds the widgets, connects
 * them and then clicks the first button, so the opening view takes the same path as a user's
 * choice.
 */
#include "SettingWindow.h"

#include "AboutView.h"
#include "ConfigView.h"
#include "IconButton.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The button comes back not yet checkable and in no group; initView does both.
IconButton* makeNavButton(const QString& icon, const QString& checkedIcon, const QString& text, QWidget* parent)
{
    auto* button = new IconButton(parent);
    button->setIconName(icon, checkedIcon);
    button->setIconSize(16, 16);
    // The column's width from the start: the text margin is fitted to it.
    button->setFixedSize(300, 50);
    button->setAdaptiveSize(false);
    button->setBackgroundColor(QColor(255, 255, 255, 0), QColor(QStringLiteral("#5A80E5")));
    button->setMaskColor(QColor(QStringLiteral("#999999")), 0.1);
    button->setTextColor(Color4, Color2);
    button->setMargin(40);
    button->setSpacing(20);
    button->setRadius(0);
    button->setFontSize(16);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

} // namespace

SettingWindow::SettingWindow(QWidget* parent) : BaseContentWindow(parent)
{
    initView();
    initConnect();
    initData();
    // Must follow initConnect. click() both checks the button and emits idClicked, while
    // setChecked() would mark the button without running the slot.
    navButton(ConfigViewId)->click();
}

// Gives null for an id the group does not hold, since qobject_cast passes a null button through.
IconButton* SettingWindow::navButton(int id) const
{
    return qobject_cast<IconButton*>(m_navGroup->button(id));
}

void SettingWindow::initView()
{
    auto* nav = new QFrame(this);
    nav->setObjectName(QStringLiteral("settingNav"));
    nav->setFixedWidth(300);
    // The leading dot limits the rule to plain QFrame objects. Without it the white background
    // would also reach subclasses such as the QLabel title.
    nav->setStyleSheet(QStringLiteral(".QFrame{background:#FFFFFF}"));
    auto* navLayout = new QVBoxLayout(nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->setSpacing(0);

    auto* title = new QLabel(tr("nav_menu_item_system_configuration"), nav);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(88);
    QFont titleFont = title->font();
    titleFont.setWeight(75);
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    navLayout->addWidget(title);

    m_navGroup = new QButtonGroup(this);
    m_navGroup->setExclusive(true);
    auto* configButton = makeNavButton(QStringLiteral("config_setting"), QStringLiteral("config_setting_checked"),
                                       tr("nav_menu_item_system_configuration"), nav);
    auto* aboutButton = makeNavButton(QStringLiteral("config_about"), QStringLiteral("config_about_checked"),
                                      tr("menu_item_about"), nav);
    configButton->setCheckable(true);
    aboutButton->setCheckable(true);
    m_navGroup->addButton(configButton, ConfigViewId);
    m_navGroup->addButton(aboutButton, AboutViewId);
    navLayout->addWidget(configButton);
    navLayout->addWidget(aboutButton);
    navLayout->addStretch();

    m_stack = new QStackedWidget(this);
    m_stack->setStyleSheet(QStringLiteral(".QStackedWidget{background:#FFFFFF;border-radius:4px}"));
    m_configView = new ConfigView(m_stack);
    m_aboutView = new AboutView(m_stack);
    // Insert in rising id order: an index beyond the end is appended, so adding the about view
    // first would give it index 0 instead of 1.
    m_stack->insertWidget(ConfigViewId, m_configView);
    m_stack->insertWidget(AboutViewId, m_aboutView);

    auto* stackLayout = new QVBoxLayout;
    stackLayout->setContentsMargins(10, 10, 10, 10);
    stackLayout->addWidget(m_stack);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(nav);
    layout->addLayout(stackLayout, 1);
}

void SettingWindow::initConnect()
{
    connect(m_navGroup, &QButtonGroup::idClicked, this, &SettingWindow::onBtnGroupClicked);
}

void SettingWindow::initData() {}

// Refreshes the form even while the about view is on top, so it is already current when the user
// switches back.
void SettingWindow::onEnter()
{
    m_configView->updateData();
}

void SettingWindow::onBtnGroupClicked(int id)
{
    // With two views in the stack, ids 0 and 1 pass, while -1 or 2 leave the current view in
    // place.
    if (id < 0 || id >= m_stack->count())
        return;
    m_stack->setCurrentIndex(id);
}
