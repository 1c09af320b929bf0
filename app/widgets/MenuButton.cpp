/*
 * Ties a button to a pop-up menu and keeps the last choice as text and data. A menu comes ready
 * through setMenu or is built on demand by makeMenu; both paths end in setMenu, which wires the
 * menu's signals to the two slots. An event filter on the menu turns the arrow as it opens and
 * closes.
 */
#include "MenuButton.h"

#include "MenuWidget.h"

#include <QEvent>
#include <QListWidgetItem>
#include <QPainter>

MenuButton::MenuButton(QWidget* parent) : IconButton(parent)
{
    setIconName(QStringLiteral("btn_arrow_up"), QString());
    setIconSize(12, 12);
    setMargin(2);
    setSpacing(6);
    setTextColor(QColor("#333333"), QColor());
}

void MenuButton::setMenu(MenuWidget* menu)
{
    // A menu set here cancels a pending maker, which would otherwise replace it at the next press.
    m_makeMenu = nullptr;
    QPushButton::setMenu(menu);
    // Unhooking comes before wiring, so setting the same menu twice does not deliver its choices
    // twice. A menu already destroyed reads as null here.
    if (m_menu) {
        disconnect(m_menu, &QMenu::triggered, this, &MenuButton::onMenuClicked);
        disconnect(m_menu, &MenuWidget::sendSelectItem, this, &MenuButton::onSelectItem);
        m_menu->removeEventFilter(this);
    }
    m_menu = menu;
    if (!m_menu)
        return;
    connect(m_menu, &QMenu::triggered, this, &MenuButton::onMenuClicked);
    connect(m_menu, &MenuWidget::sendSelectItem, this, &MenuButton::onSelectItem);
    m_menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    m_menu->installEventFilter(this);
}

void MenuButton::setMenuMaker(std::function<MenuWidget*(MenuButton*)> make)
{
    // setMenu clears m_makeMenu, so it has to run before the new maker is stored.
    setMenu(nullptr);
    m_makeMenu = std::move(make);
}

void MenuButton::makeMenu()
{
    if (!m_makeMenu)
        return;
    // Taken out of the member first, because setMenu resets that member. A maker that returns null
    // is not tried again.
    const auto make = std::move(m_makeMenu);
    setMenu(make(this));
}

MenuWidget* MenuButton::menu() const
{
    const_cast<MenuButton*>(this)->makeMenu();
    return m_menu;
}

void MenuButton::setText(const QString& text)
{
    IconButton::setText(text);
}

void MenuButton::setStrData(const QVariant& value)
{
    m_selectData = value;
    setText(value.toString());
}

QVariant MenuButton::getSelectData() const
{
    return m_selectData;
}

void MenuButton::setCheckedAction(const QVariant& value)
{
    makeMenu();
    if (!m_menu)
        return;
    QAction* action = m_menu->getAction(value);
    if (!action)
        return;
    action->setChecked(true);
    // The connection made in setMenu runs onMenuClicked, which updates the text and data; the
    // action's own triggered signal is not sent.
    emit m_menu->triggered(action);
}

void MenuButton::onMenuClicked(QAction* action)
{
    setText(action->text());
    m_selectData = action->data();
    // Data that does not convert to a number is reported as 0.
    emit sendCheckedActionChange(m_selectData.toInt());
}

void MenuButton::onSelectItem(QListWidgetItem* widgetItem)
{
    if (!widgetItem)
        return;
    m_selectData = widgetItem->data(Qt::UserRole).toString();
    setText(m_selectData.toString());
}

bool MenuButton::event(QEvent* event)
{
    // Made before the press or the key that pops it up.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)
        makeMenu();
    return IconButton::event(event);
}

bool MenuButton::eventFilter(QObject* watched, QEvent* event)
{
    // The button filters its menu only. The menu is not compared through
    // m_menu: its last hide comes while it is torn down, no longer a menu.
    if (watched != this) {
        if (event->type() == QEvent::Show)
            setIconName(QStringLiteral("btn_arrow_down"), QString());
        else if (event->type() == QEvent::Hide)
            setIconName(QStringLiteral("btn_arrow_up"), QString());
    }
    return IconButton::eventFilter(watched, event);
}

void MenuButton::updateSize()
{
    if (text().isEmpty()) {
        update();
        return;
    }
    // paintText right-aligns the text in a box from the margin to two
    // spacings before the arrow; the text then starts a margin into it.
    const QFontMetrics metrics(font());
    // With margin 2, spacing 6 and a 12 px icon, a 40 px text asks for 4 + 40 + 12 + 12 = 68.
    // paintText then ends the text at 46 and starts the arrow at 54. Change both methods together.
    fitWidth(2 * m_margin + metrics.horizontalAdvance(text()) + 2 * m_spacing + iconSize().width());
    if (m_adaptiveSize && metrics.height() > height())
        setFixedHeight(metrics.height() + 2);
    update();
}

void MenuButton::paintText()
{
    QPainter p(this);
    p.setFont(font());
    p.setRenderHint(QPainter::Antialiasing);
    const QSize icon = iconSize();
    const bool hasText = !text().isEmpty();
    if (hasText) {
        // An invalid checked colour falls back to the normal one; if that is invalid too, the
        // painter keeps its default pen.
        if (isChecked() && m_checkedTextColor.isValid())
            p.setPen(m_checkedTextColor);
        else if (m_textColor.isValid())
            p.setPen(m_textColor);
        p.drawText(QRect(m_margin, 0, width() - icon.width() - 2 * m_spacing, height()),
                   Qt::AlignRight | Qt::AlignVCenter, text());
    }
    const QIcon& shown = isChecked() && !m_checkedIcon.isNull() ? m_checkedIcon : m_icon;
    const QIcon::Mode mode = m_hovered && isEnabled() ? QIcon::Active : QIcon::Normal;
    const QPixmap picture = shown.pixmap(icon, mode, QIcon::Off);
    const int top = (height() - icon.height()) / 2;
    const int left = hasText ? width() - m_margin - icon.width() : (width() - icon.width()) / 2;
    p.drawPixmap(QRect(left, top, icon.width(), icon.height()), picture);
}
