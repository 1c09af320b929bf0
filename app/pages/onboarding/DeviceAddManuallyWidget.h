#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class BasicPushButton;
class LineEditFrame;
class QComboBox;
class QLabel;

// The add-by-code page of the add-device dialog: a device code (trimmed),
// the group the device goes to, and the add button. A click takes the code
// and the group as they stand and sends one request; until it is answered,
// or its time limit passes with a toast, the button says it is adding and
// takes no click. The add finishes when the page has gone: a device added
// is filed into the group taken at the click and the answer toasts (on the
// page, else on the active window), also when it comes after the time
// limit. The template download saves the embedded form; importing a form
// is not offered (its buttons stay hidden and a dropped form changes
// nothing). GUI thread only.
class DeviceAddManuallyWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAddTimeLimitMs = 20000;

    explicit DeviceAddManuallyWidget(QWidget* parent = nullptr);

    // The time limit of an add, for tests; below 1 restores kAddTimeLimitMs.
    static void setAddTimeLimit(int ms);
    // An add sent from this page is waiting for its answer.
    bool isAdding() const;

    // The group a device added now goes to (see AddGroupChoice::groupId).
    int getCurGroupId();
    // Reading a form is not supported: nothing happens.
    void openExcelFile(const QString& path);
    // Sends each non-empty code, in order.
    void addDeviceList(const QStringList& codes);

    LineEditFrame* codeEdit() const { return m_codeEdit; }
    QComboBox* groupBox() const { return m_groupBox; }
    BasicPushButton* addButton() const { return m_addBtn; }
    BasicPushButton* fileButton() const { return m_fileBtn; }
    BasicPushButton* templateButton() const { return m_moduleBtn; }

public slots:
    void onGroupComboBoxClicked(int index);
    void onGroupBoxTextChange(const QString& text);
    void onAddBtnClicked();
    void onFileBtnClicked();
    void onModuleClicked();
    void onDeviceLicenseAddResult(int code, QString deviceId, QString msg);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initData();
    // Where the code-list choosers (the list to import, the template to
    // save) start.
    static QString codeListFolder();
    // The model's own wording of -1 and -2, in the interface language. A
    // request the library refused answers -1 without one: then the answer
    // toasts as any other failure.
    static QString refusalText(int code, const QString& msg);
    // The add button while an add is pending: disabled, saying so.
    void setAdding(bool adding);
    // The pending add `add` was answered or ran out of time.
    void endAdding(QObject* add);
    friend class PendingCodeAdd;

    LineEditFrame* m_codeEdit = nullptr;
    QComboBox* m_groupBox = nullptr;
    QLabel* m_hintLabel = nullptr;
    BasicPushButton* m_addBtn = nullptr;
    BasicPushButton* m_fileBtn = nullptr;
    BasicPushButton* m_moduleBtn = nullptr;
    // The add this page waits for; it lives on when the page goes.
    QPointer<QObject> m_pending;
};
