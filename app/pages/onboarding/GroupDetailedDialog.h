#pragma once

#include "BaseDialog.h"

class DeviceListFailureView;
class DeviceSelectListWidget;
class LineEditFrame;
class QCheckBox;
class SearchLineEdit;

// Creates a local device group (id -1) or edits one: its name and which
// devices belong to it. OK checks the name (trimmed: not empty, at most 20
// characters, not another group's) and, for a new group, the room for one
// more; a refusal toasts and keeps the dialog and its input. Then the
// devices unchecked in the edited group go back to the default group and
// every checked device moves into the group (for a new one, the id the
// group manager assigned). Return in a text field never presses OK. While
// the account's device list is unread, the list's failure and Retry stand in
// place of the devices, which fill in when the list arrives. GUI thread only.
class GroupDetailedDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit GroupDetailedDialog(int groupId, QWidget* parent = nullptr);

    int groupId() const { return m_groupId; }
    LineEditFrame* nameEdit() const { return m_nameEdit; }
    SearchLineEdit* searchEdit() const { return m_searchEdit; }
    QCheckBox* selectAllBox() const { return m_selectAllBox; }
    DeviceSelectListWidget* deviceList() const { return m_deviceList; }
    bool isListFailureShown() const;

public slots:
    void onSelectAllBtnClicked(bool checked);
    void onDeviceListSelectStateChange(bool allSelected);
    void onSearchAccept(const QString& text);

protected slots:
    void onOkBtnClicked() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initView();
    void initData();
    void fillDevices();
    void updateListShown();
    void toast(const QString& text);

    int m_groupId;
    LineEditFrame* m_nameEdit = nullptr;
    SearchLineEdit* m_searchEdit = nullptr;
    QCheckBox* m_selectAllBox = nullptr;
    DeviceSelectListWidget* m_deviceList = nullptr;
    QWidget* m_selectRow = nullptr;
    DeviceListFailureView* m_failureView = nullptr;
    bool m_listUnread = false;
};
