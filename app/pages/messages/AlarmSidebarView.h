#pragma once

#include <QFrame>
#include <QStringList>

class DeviceListFailureView;
class DeviceSearchList;
class DeviceTreeWidget;
class IconButton;
class SearchLineEdit;

// The message page's left column: whose events are listed. Groups and
// devices are checked in the alarm tree or, while a search text is entered,
// devices in a flat list of the matches (an exact id or a part of the name,
// case-sensitive). Every change of the choice is announced with
// sendDeviceCheckedChange; the search alone announces nothing until a match
// is checked or the text is cleared. GUI thread only.
class AlarmSidebarView : public QFrame
{
    Q_OBJECT

public:
    explicit AlarmSidebarView(QWidget* parent = nullptr);

    // On each entry of the page: every device checked again and the search
    // box's completion list refreshed (names, then ids). The search text
    // stays.
    void resetData();
    // The tree's checked devices, or while searching the checked matches in
    // row order.
    QStringList getCheckedDevice() const;

    SearchLineEdit* searchBox() const { return m_searchEdit; }
    IconButton* allCheckButton() const { return m_allBtn; }
    DeviceTreeWidget* deviceTree() const { return m_tree; }
    DeviceSearchList* resultList() const { return m_resultList; }
    // In place of the tree while the account's list is unread: the failure
    // and Retry.
    bool isListFailureShown() const;

signals:
    void sendDeviceCheckedChange();

public slots:
    void onSearchAccept(const QString& text);
    void onAllCheckBoxClicked(bool checked);
    void onCheckedAll(bool checked);
    void onDeviceChecked(const QString& deviceId, bool checked);
    void onGroupChecked(int gId, bool checked);

private:
    void initView();
    void initConnect();
    void initData();
    // The tree and its box, the search's matches or the list's failure.
    void updateListShown();

    SearchLineEdit* m_searchEdit = nullptr;
    IconButton* m_allBtn = nullptr;
    DeviceTreeWidget* m_tree = nullptr;
    DeviceSearchList* m_resultList = nullptr;
    DeviceListFailureView* m_failureView = nullptr;
};
