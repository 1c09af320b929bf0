#pragma once

#include "BaseDialog.h"

#include <QList>
#include <QPair>
#include <QString>

class BaseListWidget;
class QLabel;
class SearchLineEdit;

// Shares one device, or the account's own devices of a group, with other
// accounts of the cloud service. Accounts are looked up by name; each user
// found becomes a row keyed by the user id (never two rows for one user);
// the share button sends one request per device and user, devices in the
// outer loop, and closes without awaiting the answers (the main window
// shows them). Return in the search box looks up, it never shares.
// GUI thread only: the look-up answers arrive through queued connections.
class DeviceSharingDialog : public BaseDialog
{
    Q_OBJECT

public:
    explicit DeviceSharingDialog(QWidget* parent = nullptr);

    // The share list becomes exactly this device.
    void setDeviceId(const QString& deviceId);
    // The share list becomes the account's own devices of the group.
    void setGroupId(int groupId);
    QList<QString> deviceIds() const { return m_deviceIds; }

    SearchLineEdit* searchEdit() const { return m_searchEdit; }
    BaseListWidget* accountList() const { return m_accountList; }
    QLabel* emptyLabel() const { return m_emptyLabel; }
    QPushButton* shareButton() const;

    static constexpr int kLookUpTimeLimitMs = 20000;
    // For tests; below 1 restores kLookUpTimeLimitMs.
    static void setLookUpTimeLimit(int ms);
    // Look-ups sent and not answered yet (nor out of time).
    int pendingLookUps() const { return m_lookUps.size(); }

public slots:
    // Looks the trimmed account up; an empty one (or spaces only) is ignored.
    // The search box keeps its text. While a look-up waits, the right part
    // says so ("Looking up the account…"); one not answered within the time
    // limit is told and no longer waited for.
    void onSearchAccept(const QString& account);
    void addAccountItem(const QString& accountName, const QString& userId);
    void sendFindUserInfoFailed(int code, const QString& account);
    void onAccountClosed(const QString& userId);

protected slots:
    void onOkBtnClicked() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void initView();
    void shearDevice(const QString& deviceId);
    void updateAccountState();
    // A text of the cloud or of the user, cut to fit a toast.
    QString elided(const QString& text) const;
    // Toasts a refused look-up and gives the search box back the focus with
    // its text selected (Return took it away), so the account can be retyped.
    void refuseLookUp(const QString& text);
    // An answer about `account` came (or its time ran out): it waits no
    // more. False when no look-up of it waited.
    bool endLookUp(const QString& account);

    SearchLineEdit* m_searchEdit = nullptr;
    BaseListWidget* m_accountList = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QList<QString> m_deviceIds;
    // The accounts looked up and not answered yet, in order, with each
    // one's number (for its time limit).
    QList<QPair<QString, quint64>> m_lookUps;
    quint64 m_lastLookUp = 0;
};
