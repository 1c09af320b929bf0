#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

class BaseListWidget;
class DeviceInfo;
class IconButton;
class QComboBox;
class QLabel;
class SpinLineEdit;
class TourDeviceSelectionItemWidget;

// The paged, checkable table of the devices of one group (0: all) whose id
// equals the search text or whose name contains it, with a select-all box
// for the shown page and a pager. The checked ids are kept apart from the
// rows, so a choice survives paging, filtering, searching and reloads. The
// devices are the device model's; one that leaves the model reloads the
// table. GUI thread only.
class TourDeviceSelectionListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TourDeviceSelectionListWidget(QWidget* parent = nullptr);

    // A changed value reloads.
    void setGroupId(int gId);
    void setSearchText(const QString& text);
    // Reads the devices of the group and search again, from the first page;
    // the checks stay.
    void reload();
    // Back to the first page.
    void setPageSize(int size);
    // Builds that page; a negative index or the shown page does nothing.
    void setPageIndex(int index);
    // Replaces the checked ids and brings the shown rows in line.
    void setCheckedDevice(const QStringList& deviceIds);
    // Sorted by id.
    QStringList getCheckedDevice() const;
    // Every row of the shown page is checked (true for an empty page).
    bool isAllChecked() const;
    void clear();

    int pageIndex() const { return m_pageIndex; }
    int pageCount() const;
    int deviceCount() const { return m_devices.size(); }
    QList<TourDeviceSelectionItemWidget*> rows() const;

public slots:
    void onGroupComboBoxClicked(int index);
    void onPrePageBtnClicked();
    void onNextPageBtnClicked();
    void onPageEditAccept(const QString& text);
    void onAllSelectBtnClicked(bool checked);
    void onDeviceChecked(const QString& deviceId, bool checked);
    void onRemovedDevice(const QString& deviceId, int gId);

private:
    void initView();
    void initDeviceData();
    void updatePager();

    IconButton* m_allSelectBtn = nullptr;
    BaseListWidget* m_listWidget = nullptr;
    // Guarded: a device deleted by the model is skipped until the reload
    // that its removal queues.
    QList<QPointer<DeviceInfo>> m_devices;
    QLabel* m_totalLabel = nullptr;
    QComboBox* m_pageSizeBox = nullptr;
    IconButton* m_preBtn = nullptr;
    IconButton* m_nextBtn = nullptr;
    QLabel* m_pageLabel = nullptr;
    SpinLineEdit* m_pageEdit = nullptr;
    QSet<QString> m_checkedIds;
    int m_groupId = -1;
    int m_pageSize = 10;
    int m_pageIndex = -1;
    QString m_searchText;
};
