#pragma once

#include <QStringList>
#include <QWidget>

class BasicLabel;
class BasicPushButton;
class DeviceListFailureView;
class DeviceSearchList;
class DeviceTreeWidget;
class IconButton;
class QFrame;
class SearchLineEdit;

// The live side bar's device list: the account's groups and cameras as a
// live tree, a search over names and ids, a device counter, the buttons that
// add a group or a device, and a bulk-delete mode. The tree's rows are the
// drag source of cameras into the live grid. GUI thread only.
class ReviewDeviceListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReviewDeviceListWidget(QWidget* parent = nullptr);

    DeviceTreeWidget* tree() const { return m_tree; }
    DeviceSearchList* searchList() const { return m_searchList; }
    SearchLineEdit* searchEdit() const { return m_searchEdit; }
    QString counterText() const;
    bool isEmptyShown() const;
    // The empty list says that the account's list could not be read, and
    // offers to read it again, in place of the invitation to add a device.
    bool isListFailureShown() const;
    bool isBulkDeleteMode() const;
    // The devices a delete would remove now: the checked rows of the view
    // shown (the search's results while a search is shown, else the tree).
    QStringList checkedDevices() const;
    // The question asked before a bulk delete of `count` devices.
    static QString deleteQuestion(int count);

public slots:
    void onCardBtnClicked(bool checked);
    void onAddGroupBtnClicked();
    void onAddDeviceBtnClicked();
    void onDeleteDeviceBtnClicked();
    void onCloseCheckableBtnClicked();
    void onAllSelectCheckableBtnClicked(bool checked);
    void onDeleteCheckableBtnClicked();
    void onSearchAccept(const QString& text);
    void onHasCheckedDevice(bool checked);
    void onDevicePlayStateChange(QString deviceId, bool state);
    void onDeviceNumChange();
    void onDeviceListFailed(bool failed);
    void onDeviceViewSelected(QString deviceId);

private:
    void initView();
    void initConnect();
    void initData();
    void updateFactoryButtons();
    void updateCompleter();
    void resetSelectAll();
    bool isSearchShown() const;

    SearchLineEdit* m_searchEdit = nullptr;
    IconButton* m_layoutBtn = nullptr;
    BasicLabel* m_counter = nullptr;
    IconButton* m_addGroupBtn = nullptr;
    DeviceSearchList* m_searchList = nullptr;
    DeviceTreeWidget* m_tree = nullptr;
    QWidget* m_emptyFrame = nullptr;
    BasicLabel* m_emptyText = nullptr;
    IconButton* m_emptyAddBtn = nullptr;
    DeviceListFailureView* m_failureView = nullptr;
    QFrame* m_normalBar = nullptr;
    IconButton* m_removeBtn = nullptr;
    IconButton* m_addBtn = nullptr;
    QFrame* m_checkBar = nullptr;
    BasicPushButton* m_closeBtn = nullptr;
    BasicPushButton* m_selectAllBtn = nullptr;
    BasicPushButton* m_deleteBtn = nullptr;
};
