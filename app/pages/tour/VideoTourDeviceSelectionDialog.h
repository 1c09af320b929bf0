#pragma once

#include "BaseDialog.h"

#include <QStringList>

class DeviceListFailureView;
class IconButton;
class LineEditFrame;
class QComboBox;
class TourDeviceSelectionListWidget;

// Picks the devices of a video tour: a search over names and ids, a group
// filter and the paged table of devices, whose choice survives paging,
// filtering and searching. The caller passes its choice in before exec()
// and reads it back after an accept. While the account's device list is
// unread, the list's failure and Retry stand in place of the table, which
// fills in when the list arrives. GUI thread only.
class VideoTourDeviceSelectionDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit VideoTourDeviceSelectionDialog(QWidget* parent = nullptr);

    void setCheckedDevice(const QStringList& deviceIds);
    QStringList getCheckedDevice() const;

    TourDeviceSelectionListWidget* table() const { return m_table; }
    LineEditFrame* searchEdit() const { return m_searchEdit; }
    QComboBox* groupBox() const { return m_groupBox; }
    bool isListFailureShown() const;

public slots:
    void onGroupComboBoxClicked(int index);
    void onSearchEditAccept(const QString& text);
    void onResetBtnClicked();
    void onSearchBtnClicked();

private:
    void initView();
    void initData();
    void updateListShown();

    LineEditFrame* m_searchEdit = nullptr;
    QComboBox* m_groupBox = nullptr;
    IconButton* m_resetBtn = nullptr;
    IconButton* m_searchBtn = nullptr;
    TourDeviceSelectionListWidget* m_table = nullptr;
    DeviceListFailureView* m_failureView = nullptr;
    bool m_listUnread = false;
};
