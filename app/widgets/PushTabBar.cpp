/*
 * Tabs added through addTab stand in one horizontal box between a head gap and a stretching
 * filler, each followed by its own gap. An exclusive button group holds the tabs and their ids,
 * and a click goes from the group through onBtnClicked out as sendTabClicked. Resizing the bar
 * gives the tabs one common width.
 */
#include "PushTabBar.h"

#include "AppLook.h"
#include "ResUtils.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

PushTabBar::PushTabBar(QWidget* parent) : QWidget(parent)
{
    m_boxLayout = new QHBoxLayout(this);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);

    m_headSpace = makeSpaceButton();
    // Taken out of the list so that setSpacing leaves the head gap to setHeadSpacing.
    m_spaceButtons.removeOne(m_headSpace);
    m_headSpace->setFixedWidth(0);
    m_headSpace->hide();
    m_boxLayout->addWidget(m_headSpace);

    // The filler and the gaps are disabled push buttons, so the bar's
    // underline runs along the whole bar.
    auto* filler = new QPushButton(this);
    filler->setEnabled(false);
    filler->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_boxLayout->addWidget(filler, 1);

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);

    setStyleSheet(QStringLiteral("QPushButton{color:%1;font-size:18px;padding-bottom:3px;border-style:solid;"
                                 "border-bottom-width:1px;border-bottom-color:%2;}\t"
                                 "QPushButton::checked{color:%3;font-size:18px;padding-bottom:0px;"
                                 "border-bottom-width:3px;border-bottom-color:%4;}")
                      .arg(ResUtils::getColor(Color4).name(), ResUtils::getColor(Color13).name(),
                           ResUtils::getColor(Color5).name(), ResUtils::getColor(Color5).name()));
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &PushTabBar::onBtnClicked);
    setSpacing(40);
}

QPushButton* PushTabBar::makeSpaceButton()
{
    auto* gap = new QPushButton(this);
    gap->setEnabled(false);
    gap->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    gap->setFixedWidth(m_spacing);
    m_spaceButtons.append(gap);
    return gap;
}

void PushTabBar::addTab(const QString& text, int id)
{
    // The filler is the last layout item, so this index lands just before it: with the head gap at
    // 0 and the filler at 1, the first tab goes in at 1, its gap at 2, and the next tab at 3.
    insertTab(m_boxLayout->count() - 1, text, id);
}

// pos is an index into the layout, gaps included, not the number of a tab.
void PushTabBar::insertTab(int pos, const QString& text, int id)
{
    auto* button = new QPushButton(text, this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setCursor(Qt::PointingHandCursor);
    m_boxLayout->insertWidget(pos, button);
    m_boxLayout->insertWidget(pos + 1, makeSpaceButton());
    if (id == -1)
        id = m_buttonGroup->buttons().size();
    m_buttonGroup->addButton(button, id);
    // A click rather than setChecked, so that sendTabClicked goes out too; only a receiver
    // connected before the first tab is added hears it.
    if (m_buttonGroup->buttons().size() == 1)
        button->click();
}

void PushTabBar::onBtnClicked(int bId)
{
    emit sendTabClicked(bId);
}

int PushTabBar::getCheckedPos() const
{
    return m_buttonGroup->checkedId();
}

void PushTabBar::setSpacing(int w)
{
    m_spacing = w;
    for (QPushButton* gap : qAsConst(m_spaceButtons))
        gap->setFixedWidth(w);
}

void PushTabBar::setHeadSpacing(int w)
{
    if (w == 0) {
        m_headSpace->hide();
        return;
    }
    m_headSpace->setFixedWidth(w);
    m_headSpace->show();
}

QPushButton* PushTabBar::tabButton(int id) const
{
    return qobject_cast<QPushButton*>(m_buttonGroup->button(id));
}

void PushTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QList<QAbstractButton*> tabs = m_buttonGroup->buttons();
    // Also keeps the division below from a count of zero.
    if (tabs.isEmpty())
        return;
    const QFontMetrics fm(tabs.first()->font());
    int widest = 0;
    for (QAbstractButton* tab : tabs)
        widest = qMax(widest, AppLook::textWidth(fm, tab->text()));
    // With 4 tabs and a widest text of 80, a bar of 400 has a share of 100 and each tab gets 80; a
    // bar of 240 gives each 60.
    const int share = width() / tabs.size();
    for (QAbstractButton* tab : tabs)
        tab->setFixedWidth(qMin(share, widest));
}
