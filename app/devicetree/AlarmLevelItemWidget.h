#pragma once

#include "BaseLevelItemWidget.h"

class BasicLabel;
class IconButton;

// The group header of the message page's list: a box that checks the whole
// group, the name and the arrow. GUI thread only.
class AlarmLevelItemWidget : public BaseLevelItemWidget
{
    Q_OBJECT

public:
    explicit AlarmLevelItemWidget(int gId, QWidget* parent = nullptr);

    void initData() override;
    void onDoubleClicked() override;
    void setExpandState(bool expanded) override;
    void setChecked(bool checked) override;
    bool isChecked() const override;

    QString nameText() const;
    IconButton* checkBox() const { return m_checkBox; }

private slots:
    void onCheckBocClicked(bool checked);

private:
    void initView();
    void initConnect();

    IconButton* m_checkBox = nullptr;
    BasicLabel* m_nameLabel = nullptr;
    IconButton* m_arrowButton = nullptr;
};
