/*
 * Shows one group as a row with a check box, its name and an expand arrow, and reports the user's
 * clicks as signals carrying the group id. The owner sets the row's state through the setters and
 * hears of clicks through sendGroupExpanded and sendChecked.
 */
#include "AlarmLevelItemWidget.h"

#include "BasicLabel.h"
#include "GroupManager.h"
#include "IconButton.h"
#include "TreeItemParts.h"

#include <QHBoxLayout>

AlarmLevelItemWidget::AlarmLevelItemWidget(int gId, QWidget* parent) : BaseLevelItemWidget(gId, parent)
{
    // The view comes first: the other two steps use the child widgets it creates.
    initView();
    initConnect();
    initData();
}

void AlarmLevelItemWidget::initView()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 13, 0);
    layout->setSpacing(10);
    m_checkBox = TreeItemParts::createCheckBox(this);
    m_nameLabel = TreeItemParts::createNameLabel(QColor(QStringLiteral("#333333")), this);
    m_arrowButton = TreeItemParts::createArrowButton(this);
    layout->addWidget(m_checkBox);
    layout->addWidget(m_nameLabel);
    layout->addStretch();
    layout->addWidget(m_arrowButton);
}

void AlarmLevelItemWidget::initConnect()
{
    connect(m_arrowButton, &IconButton::clicked, this,
            [this](bool checked) { emit sendGroupExpanded(m_groupId, checked); });
    connect(m_checkBox, &IconButton::clicked, this, &AlarmLevelItemWidget::onCheckBocClicked);
}

void AlarmLevelItemWidget::initData()
{
    // Read once, at construction; nothing here refreshes the label afterwards.
    m_nameLabel->setText(GroupManager::getInstance()->getGroupInfo(m_groupId).name);
}

void AlarmLevelItemWidget::onDoubleClicked()
{
    // Goes through the arrow's own click, so a double click takes the same path as pressing the
    // arrow.
    m_arrowButton->click();
}

void AlarmLevelItemWidget::setExpandState(bool expanded)
{
    m_arrowButton->setChecked(expanded);
}

void AlarmLevelItemWidget::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

bool AlarmLevelItemWidget::isChecked() const
{
    return m_checkBox->isChecked();
}

QString AlarmLevelItemWidget::nameText() const
{
    return m_nameLabel->text();
}

void AlarmLevelItemWidget::onCheckBocClicked(bool checked)
{
    emit sendChecked(m_groupId, checked);
}
