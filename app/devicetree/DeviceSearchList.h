#pragma once

#include "BaseListWidget.h"
#include "win_sdk_types.h"

#include <QHash>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <functional>

class DeviceInfo;
class TreeDeviceItemWidget;

// The flat list of the devices that a side bar's search box finds: every
// device whose id equals the text or whose name contains it
// (DeviceManager::findDeviceList over every group), in the device table's
// order. The live, playback and message side bars share it.
//
// The list holds one row per device of the table and filters by hiding the
// rows that do not match, so that a keystroke costs one pass over the table
// and no widget is built or destroyed for it. A row's widget is made by the
// page's factory when the row first comes into view (or is asked for) and
// is kept, following the device's changes, until the device leaves the
// table. At most one row is selected; a row that the filter hides loses its
// selection. While the list is checkable, its rows show their boxes, and a
// row that the filter hides, or whose device leaves, loses its check too: a
// check is always on a row in view of the search. GUI thread only.
class DeviceSearchList : public BaseListWidget
{
    Q_OBJECT

public:
    // Makes the row widget of a device; the list owns it.
    using RowFactory = std::function<TreeDeviceItemWidget*(const QString& deviceId)>;

    explicit DeviceSearchList(RowFactory makeRow, QWidget* parent = nullptr);

    // Filters the rows by the text (an empty text matches every device).
    // While a search is on, the rows follow the device table: a device that
    // comes, goes or is renamed is filtered again.
    void setSearchText(const QString& text);
    QString searchText() const { return m_text; }
    // The search is over: the selection is cleared, and the rows stay as
    // they are for the next text.
    void endSearch();

    // The matching devices, in row order, and how many there are.
    QStringList matchedIds() const;
    int matchCount() const { return m_matchCount; }
    bool isMatched(const QString& deviceId) const;

    // The row widget of a matching device, made now when it was not yet;
    // null for a device that does not match.
    TreeDeviceItemWidget* rowWidget(const QString& deviceId);
    // The row widget made for the device so far, or null; shown or not.
    TreeDeviceItemWidget* madeRow(const QString& deviceId) const { return m_widgets.value(deviceId); }
    // The row widgets made so far, shown or not.
    QList<TreeDeviceItemWidget*> madeRows() const;

    // True once every row in view has its widget (the rows are laid out
    // first when that waits). The widgets of a screenful are made over a
    // few turns of the event loop.
    bool rowsInViewMade();

    TreeDeviceItemWidget* selectedRow() const { return m_selected; }
    // Null clears the selection.
    void setSelectedRow(TreeDeviceItemWidget* row);
    // Selects the device's row when the search finds the device (making its
    // widget if need be); otherwise clears the selection.
    void selectDevice(const QString& deviceId);

    // Shows or hides the rows' boxes (made rows now, the others when made);
    // either way every check is cleared.
    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }
    // Checks every device that the search finds, or clears every check.
    void setCheckedAll(bool checked);
    // The checked devices, in row order: all of them found by the search.
    QStringList checkedIds() const;
    bool isChecked(const QString& deviceId) const { return m_checked.contains(deviceId); }

signals:
    void sendMatchCountChange(int count);
    // The number of checked devices changed.
    void sendCheckedCountChange(int count);

public slots:
    void onDevicePlayStateChange(const QString& deviceId, bool playing);

protected:
    // After each layout: the rows now in view get their widgets.
    void updateGeometries() override;
    // A list shown again lays out again, and so makes the rows in view.
    void showEvent(QShowEvent* event) override;

private:
    void refilter();
    // The rows the devices found (in the table's order) fall on; false when
    // one of them has no row, for the table changed since the rows were
    // brought to it.
    bool matchRows(const QList<DeviceInfo*>& found, QVector<bool>* hits) const;
    // Brings the rows to the table, and tells the rows of the devices found.
    QVector<bool> syncToTable(const QList<DeviceInfo*>& found);
    // Brings the rows to the table's devices, keeping the made widgets.
    void syncRows(const QStringList& ids);
    void rebuildRows(const QStringList& ids);
    void removeRow(int row);
    QListWidgetItem* newItem(const QString& deviceId);
    TreeDeviceItemWidget* makeRowWidget(int row);
    // The rows shown in the viewport, top to bottom.
    QVector<int> rowsInView() const;
    void makeVisibleRows();
    // Coalesced follow-ups of the device table's signals.
    void scheduleRefresh();
    void applyRefresh();
    void onRowChecked(const QString& deviceId, bool checked);
    // Drops the checks of devices without a row in view of the search.
    void dropHiddenChecks();

    RowFactory m_makeRow;
    QString m_text;
    bool m_filtered = false;
    // The device id of each row, and whether the filter hides it.
    QStringList m_ids;
    QVector<bool> m_hidden;
    int m_matchCount = 0;
    // The size of every row: the first row widget's size hint.
    QSize m_rowSize;
    QHash<QString, TreeDeviceItemWidget*> m_widgets;
    TreeDeviceItemWidget* m_selected = nullptr;
    bool m_checkable = false;
    QSet<QString> m_checked;
    // Devices whose made rows read their data again, and whether the filter
    // runs again (a name changed, a device came or went).
    QSet<QString> m_stale;
    QHash<QString, EN_ZJ_DEVICE_STATUS> m_statuses;
    bool m_refilter = false;
    // Devices came or went since the rows were brought to the table.
    bool m_tableChanged = true;
    bool m_makePending = false;
    bool m_refreshPending = false;
};
