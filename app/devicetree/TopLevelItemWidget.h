#pragma once

#include "BaseLevelItemWidget.h"

class BasicLabel;
class IconButton;
class MenuWidget;
class QAction;

// The group header of the live and playback lists: arrow, name, device
// count and, in the live list, the group menu. GUI thread only.
class TopLevelItemWidget : public BaseLevelItemWidget
{
    Q_OBJECT

public:
    explicit TopLevelItemWidget(int gId, QWidget* parent = nullptr);

    void initData() override;
    void onDoubleClicked() override;
    void setListType(DeviceTreeWidget::DeviceListType type) override;
    void setExpandState(bool expanded) override;

    QString nameText() const;
    QString countText() const;
    bool isExpandChecked() const;
    bool isMenuButtonShown() const;
    // Built once; the entries that need a dialog are shown only while a
    // dialog factory is installed (refreshed before each opening).
    MenuWidget* groupMenu() const { return m_menu; }

public slots:
    // 54 share, 55 edit, 56 delete (after a question).
    void onMenuClicked(QAction* action);

private slots:
    void onArrowBtnClicked(bool checked);
    void updateMenuEntries();

private:
    void initView();
    void initConnect();

    IconButton* m_arrowButton = nullptr;
    BasicLabel* m_nameLabel = nullptr;
    BasicLabel* m_countLabel = nullptr;
    IconButton* m_menuButton = nullptr;
    MenuWidget* m_menu = nullptr;
};
