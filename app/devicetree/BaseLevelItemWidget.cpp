/*
 * Keeps the group id fixed for the header's whole lifetime.
 */
#include "BaseLevelItemWidget.h"

BaseLevelItemWidget::BaseLevelItemWidget(int gId, QWidget* parent) : BaseTreeItemWidget(parent), m_groupId(gId) {}
