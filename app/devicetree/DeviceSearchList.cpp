/*
 * Turns a search text into shown and hidden device rows, and makes row widgets late, as rows come
 * into view. A new text is filtered at once: the devices found are laid over the existing rows,
 * after the rows are brought to the device table if it has changed. Device signals arrive queued,
 * leave marks in sets and flags, and are worked off together in a later turn. The view's items,
 * m_ids and m_hidden run in parallel, so code that adds or removes a row must change all three,
 * while m_widgets is keyed by device id.
 */
#include "DeviceSearchList.h"

#include "DeviceInfo.h"
#include "DeviceManager.h"
#include "TreeDeviceItemWidget.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
// The time one turn of the event loop spends making row widgets.
constexpr qint64 kMakeBudgetNs = 4000000;
} // namespace

DeviceSearchList::DeviceSearchList(RowFactory makeRow, QWidget* parent)
    : BaseListWidget(parent), m_makeRow(std::move(makeRow))
{
    // Every row has the same height: the view lays out ten thousand rows
    // without asking each one.
    setUniformItemSizes(true);
    // The rows show their own selection (setSelectedRow).
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DeviceSearchList::makeVisibleRows);

    DeviceManager* devices = DeviceManager::getInstance();
    connect(
        devices, &DeviceManager::sendDeviceDataChange, this,
        [this](const QString& deviceId) {
            // A row without a widget shows nothing yet, so there is nothing to read again.
            if (m_widgets.contains(deviceId))
                m_stale.insert(deviceId);
            // The name may have changed, and with it the match.
            m_refilter = true;
            scheduleRefresh();
        },
        Qt::QueuedConnection);
    connect(
        devices, &DeviceManager::sendDeviceOnlineStateChange, this,
        [this](const QString& deviceId, EN_ZJ_DEVICE_STATUS status) {
            if (!m_widgets.contains(deviceId))
                return;
            // A later status replaces an earlier one: a device that goes offline and online before
            // the refresh gets one update, with the last state.
            m_statuses.insert(deviceId, status);
            scheduleRefresh();
        },
        Qt::QueuedConnection);
    connect(
        devices, &DeviceManager::sendDevicePixmapChange, this,
        [this](const QString& deviceId) {
            if (TreeDeviceItemWidget* row = m_widgets.value(deviceId))
                row->updateAlivePixmap(DeviceManager::getInstance()->getAliveImage(deviceId));
        },
        Qt::QueuedConnection);
    const auto tableChanged = [this] {
        // matchRows notices a found device that has no row, but not a row whose device has left.
        // This flag makes the next refilter compare the whole table.
        m_tableChanged = true;
        m_refilter = true;
        scheduleRefresh();
    };
    connect(devices, &DeviceManager::sendAddedDevice, this, tableChanged, Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendRemovedDevice, this, tableChanged, Qt::QueuedConnection);
    connect(devices, &DeviceManager::sendDeviceNumChange, this, tableChanged, Qt::QueuedConnection);
}

void DeviceSearchList::setSearchText(const QString& text)
{
    m_text = text;
    m_filtered = true;
    refilter();
}

void DeviceSearchList::endSearch()
{
    // From here on applyRefresh no longer filters. A table change still leaves m_tableChanged set,
    // so the next text brings the rows up to date first.
    m_filtered = false;
    setSelectedRow(nullptr);
}

void DeviceSearchList::refilter()
{
    m_refilter = false;
    DeviceManager* devices = DeviceManager::getInstance();
    const QList<DeviceInfo*> found = devices->findDeviceList(m_text, 0);
    QVector<bool> hits;
    // matchRows may stop halfway with hits partly filled; syncToTable then returns a fresh vector.
    // On either path hits ends with one entry for each row of m_ids, which the loop below relies
    // on.
    if (m_tableChanged || !matchRows(found, &hits)) {
        m_tableChanged = false;
        hits = syncToTable(found);
    }

    const int before = m_matchCount;
    m_matchCount = 0;
    for (int row = 0; row < m_ids.size(); ++row) {
        const bool hide = !hits.at(row);
        if (!hide)
            ++m_matchCount;
        // m_hidden mirrors the view's state, so the view is called just for rows that change sides
        // between two texts.
        if (m_hidden.at(row) != hide) {
            setRowHidden(row, hide);
            m_hidden[row] = hide;
        }
    }
    // This and the checks come after the loop, because isMatched reads the m_hidden values that
    // the loop has just settled.
    if (m_selected && !isMatched(m_selected->getDeviceId()))
        setSelectedRow(nullptr);
    dropHiddenChecks();
    // The signal reports the number, not the set: when one match is swapped for another, nothing
    // is emitted.
    if (m_matchCount != before)
        emit sendMatchCountChange(m_matchCount);
}

void DeviceSearchList::dropHiddenChecks()
{
    if (m_checked.isEmpty())
        return;
    const int before = m_checked.size();
    for (auto it = m_checked.begin(); it != m_checked.end();) {
        // A device that has left the table has no row, so isMatched is false for it too and its
        // check goes the same way as that of a hidden row.
        if (isMatched(*it)) {
            ++it;
            continue;
        }
        if (TreeDeviceItemWidget* row = m_widgets.value(*it))
            row->setChecked(false);
        it = m_checked.erase(it);
    }
    if (m_checked.size() != before)
        emit sendCheckedCountChange(m_checked.size());
}

void DeviceSearchList::setCheckable(bool checkable)
{
    // Read before the clear, so that the signal goes out just when there were checks to lose.
    const bool hadChecks = !m_checked.isEmpty();
    m_checkable = checkable;
    m_checked.clear();
    for (TreeDeviceItemWidget* row : std::as_const(m_widgets))
        row->setCheckable(checkable);
    if (hadChecks)
        emit sendCheckedCountChange(0);
}

void DeviceSearchList::setCheckedAll(bool checked)
{
    if (!m_checkable)
        return;
    const int before = m_checked.size();
    m_checked.clear();
    if (checked) {
        for (const QString& deviceId : matchedIds())
            m_checked.insert(deviceId);
    }
    // Made rows that the filter hides are brought in line as well, so that none shows an old check
    // when it reappears.
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        it.value()->setChecked(m_checked.contains(it.key()));
    // Checks lie within the matches, so after checking all, an equal count means the same set and
    // needs no signal.
    if (m_checked.size() != before)
        emit sendCheckedCountChange(m_checked.size());
}

QStringList DeviceSearchList::checkedIds() const
{
    // The set of checks has no order, so the rows are walked to give the ids theirs.
    QStringList ids;
    for (int row = 0; row < m_ids.size(); ++row) {
        if (!m_hidden.at(row) && m_checked.contains(m_ids.at(row)))
            ids.append(m_ids.at(row));
    }
    return ids;
}

void DeviceSearchList::onRowChecked(const QString& deviceId, bool checked)
{
    // A box can be clicked only on a row in view.
    if (!m_checkable || (checked && !isMatched(deviceId)))
        return;
    // The sizes are compared because a repeated check or uncheck leaves the set as it was, and
    // then no signal is due.
    const int before = m_checked.size();
    if (checked)
        m_checked.insert(deviceId);
    else
        m_checked.remove(deviceId);
    if (m_checked.size() != before)
        emit sendCheckedCountChange(m_checked.size());
}

bool DeviceSearchList::matchRows(const QList<DeviceInfo*>& found, QVector<bool>* hits) const
{
    hits->fill(false, m_ids.size());
    int row = 0;
    for (DeviceInfo* device : found) {
        const QString deviceId = device->getDeviceId();
        if (deviceId.isEmpty())
            continue;
        // One forward walk serves the whole list. With rows A, B, C, D and B, D found, it marks
        // rows 1 and 3; with D, B found, it stands past the end after D, and B fails.
        while (row < m_ids.size() && m_ids.at(row) != deviceId)
            ++row;
        // A device the rows do not have yet, or another order.
        if (row == m_ids.size())
            return false;
        (*hits)[row++] = true;
    }
    return true;
}

QVector<bool> DeviceSearchList::syncToTable(const QList<DeviceInfo*>& found)
{
    const QList<DeviceInfo*> all = DeviceManager::getInstance()->getDeviceInfoList();
    // The devices found come in the table's order: one pass over both.
    int next = 0;
    QStringList ids;
    ids.reserve(all.size());
    QVector<bool> hits;
    hits.reserve(all.size());
    for (DeviceInfo* device : all) {
        bool hit = next < found.size() && found.at(next) == device;
        // Counted before the test for an empty id, since a found device may lack one. Were it
        // skipped first, next would stall there and force the slower lookup below.
        if (hit)
            ++next;
        QString deviceId = device->getDeviceId();
        if (deviceId.isEmpty())
            continue;
        ids.append(deviceId);
        hits.append(hit);
    }
    if (next != found.size()) {
        // Another order after all: look each device up.
        const QSet<DeviceInfo*> foundSet(found.begin(), found.end());
        // Filled again under the same empty-id test as ids, so that both keep the same length and
        // order.
        hits.clear();
        for (DeviceInfo* device : all) {
            if (!device->getDeviceId().isEmpty())
                hits.append(foundSet.contains(device));
        }
    }
    // With equal ids the items, widgets and scroll layout are left alone.
    if (ids != m_ids)
        syncRows(ids);
    return hits;
}

void DeviceSearchList::syncRows(const QStringList& ids)
{
    // Rows of devices that left the table go.
    const QSet<QString> wanted(ids.begin(), ids.end());
    // Runs from the end, so that a removal does not shift the rows still to be looked at.
    for (int row = m_ids.size() - 1; row >= 0; --row) {
        if (!wanted.contains(m_ids.at(row)))
            removeRow(row);
    }
    if (m_ids.isEmpty()) {
        rebuildRows(ids);
        return;
    }
    // Rows of new devices come in at their places; when the table's order
    // changed otherwise, every row is made again.
    const QSet<QString> kept(m_ids.begin(), m_ids.end());
    int row = 0;
    for (const QString& deviceId : ids) {
        if (row < m_ids.size() && m_ids.at(row) == deviceId) {
            ++row;
            continue;
        }
        // Going from A, B, C to A, X, B, C, X is new and goes in at row 1. Going to A, C, B, C is
        // met at row 1 although it already has a row, so the order has changed.
        if (kept.contains(deviceId)) {
            rebuildRows(ids);
            return;
        }
        insertItem(row, newItem(deviceId));
        m_ids.insert(row, deviceId);
        // A new row starts out shown, as its item does; refilter hides it afterwards if it does
        // not match.
        m_hidden.insert(row, false);
        ++row;
    }
}

void DeviceSearchList::rebuildRows(const QStringList& ids)
{
    // The selection and the widget map are emptied before clear() takes the row widgets away, so
    // that no pointer to them is left behind.
    setSelectedRow(nullptr);
    m_widgets.clear();
    clear();
    m_ids.clear();
    m_hidden.clear();
    if (ids.isEmpty())
        return;
    // The view would hear of ten thousand rows one at a time, at a few
    // microseconds each: it learns of them at once, as a new model. The
    // first item is added aloud, as it measures the rows.
    addItem(newItem(ids.first()));
    {
        const QSignalBlocker quiet(model());
        for (int row = 1; row < ids.size(); ++row)
            addItem(newItem(ids.at(row)));
    }
    reset();
    scheduleDelayedItemsLayout();
    // While m_ids is empty, rowsInView finds no rows, so a layout during the build makes no
    // widgets.
    m_ids = ids;
    m_hidden.fill(false, ids.size());
}

void DeviceSearchList::removeRow(int row)
{
    if (TreeDeviceItemWidget* widget = m_widgets.take(m_ids.at(row))) {
        // The pointer is simply dropped: the widget goes with its row, so there is no selection
        // mark to undo.
        if (widget == m_selected)
            m_selected = nullptr;
    }
    // takeItem hands the item over to the caller, which must delete it.
    delete takeItem(row);
    m_ids.removeAt(row);
    m_hidden.remove(row);
}

QListWidgetItem* DeviceSearchList::newItem(const QString& deviceId)
{
    if (!m_rowSize.isValid()) {
        // One row widget, thrown away, tells the height of them all, but
        // never less than the height the list's style gives a row.
        std::unique_ptr<TreeDeviceItemWidget> probe(m_makeRow(deviceId));
        QSize size = probe->sizeHint();
        ensurePolished();
        addItem(new QListWidgetItem());
        size.setHeight(std::max(size.height(), sizeHintForRow(count() - 1)));
        delete takeItem(count() - 1);
        // At least 1 by 1, so the size is valid and the measuring is not repeated. A hint of 200
        // by 40 with a style height of 46 gives 200 by 46.
        m_rowSize = size.expandedTo(QSize(1, 1));
    }
    auto* item = new QListWidgetItem();
    item->setData(Qt::UserRole, deviceId);
    item->setSizeHint(m_rowSize);
    return item;
}

QStringList DeviceSearchList::matchedIds() const
{
    QStringList ids;
    ids.reserve(m_matchCount);
    for (int row = 0; row < m_ids.size(); ++row) {
        if (!m_hidden.at(row))
            ids.append(m_ids.at(row));
    }
    return ids;
}

bool DeviceSearchList::isMatched(const QString& deviceId) const
{
    const int row = m_ids.indexOf(deviceId);
    return row >= 0 && !m_hidden.at(row);
}

TreeDeviceItemWidget* DeviceSearchList::rowWidget(const QString& deviceId)
{
    const int row = m_ids.indexOf(deviceId);
    if (row < 0 || m_hidden.at(row))
        return nullptr;
    if (TreeDeviceItemWidget* widget = m_widgets.value(deviceId))
        return widget;
    return makeRowWidget(row);
}

QList<TreeDeviceItemWidget*> DeviceSearchList::madeRows() const
{
    return m_widgets.values();
}

void DeviceSearchList::setSelectedRow(TreeDeviceItemWidget* row)
{
    if (row == m_selected)
        return;
    if (m_selected)
        m_selected->setSelected(false);
    m_selected = row;
    if (m_selected)
        m_selected->setSelected(true);
}

void DeviceSearchList::selectDevice(const QString& deviceId)
{
    // rowWidget returns null for a device that is hidden or has no row, and null clears the
    // selection.
    setSelectedRow(deviceId.isEmpty() ? nullptr : rowWidget(deviceId));
}

TreeDeviceItemWidget* DeviceSearchList::makeRowWidget(int row)
{
    const QString& deviceId = m_ids.at(row);
    TreeDeviceItemWidget* widget = m_makeRow(deviceId);
    connect(widget, &TreeDeviceItemWidget::sendSelectedItem, this, &DeviceSearchList::setSelectedRow);
    connect(widget, &TreeDeviceItemWidget::sendChecked, this, &DeviceSearchList::onRowChecked);
    // The check may be older than the widget: setCheckedAll also checks matches further down whose
    // rows have not been made, and their boxes pick it up here.
    if (m_checkable) {
        widget->setCheckable(true);
        widget->setChecked(m_checked.contains(deviceId));
    }
    m_widgets.insert(deviceId, widget);
    setItemWidget(item(row), widget);
    return widget;
}

void DeviceSearchList::updateGeometries()
{
    BaseListWidget::updateGeometries();
    makeVisibleRows();
}

void DeviceSearchList::showEvent(QShowEvent* event)
{
    BaseListWidget::showEvent(event);
    // While the list was hidden, rowsInView was empty and no widgets were made; the new layout
    // leads back to makeVisibleRows.
    scheduleDelayedItemsLayout();
}

QVector<int> DeviceSearchList::rowsInView() const
{
    QVector<int> rows;
    if (!isVisible() || m_ids.isEmpty())
        return rows;
    const QRect area = viewport()->rect();
    const QModelIndex first = indexAt(area.topLeft());
    for (int row = first.isValid() ? first.row() : 0; row < m_ids.size(); ++row) {
        if (m_hidden.at(row))
            continue;
        const QRect rect = visualItemRect(item(row));
        // Rows run top to bottom, so the first one below the edge ends the search. With a viewport
        // 100 high and rows of 45, the tops 0, 45 and 90 count and 135 stops the loop.
        if (rect.top() > area.bottom())
            break;
        if (rect.bottom() >= area.top())
            rows.append(row);
    }
    return rows;
}

void DeviceSearchList::makeVisibleRows()
{
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    for (int row : rowsInView()) {
        if (m_widgets.contains(m_ids.at(row)))
            continue;
        // A row widget costs the better part of a millisecond: a screenful
        // is made over a few turns of the event loop, top row first, so
        // that no keystroke waits for all of them.
        if (made > 0 && clock.nsecsElapsed() > kMakeBudgetNs) {
            if (!m_makePending) {
                m_makePending = true;
                QTimer::singleShot(0, this, [this] {
                    // Cleared before the call, so that a run that again exceeds its time can
                    // arrange the next one. The first missing row is made regardless of the clock,
                    // so each run moves forward.
                    m_makePending = false;
                    makeVisibleRows();
                });
            }
            return;
        }
        makeRowWidget(row);
        ++made;
    }
}

bool DeviceSearchList::rowsInViewMade()
{
    executeDelayedItemsLayout();
    // A hidden or empty list has no rows in view and so counts as made.
    for (int row : rowsInView()) {
        if (!m_widgets.contains(m_ids.at(row)))
            return false;
    }
    return true;
}

void DeviceSearchList::onDevicePlayStateChange(const QString& deviceId, bool playing)
{
    if (TreeDeviceItemWidget* row = m_widgets.value(deviceId))
        row->setPlayState(playing);
}

void DeviceSearchList::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    // A burst of signals shares one timer: a hundred changes before it fires lead to one refresh
    // and at most one filter pass.
    m_refreshPending = true;
    QTimer::singleShot(0, this, &DeviceSearchList::applyRefresh);
}

void DeviceSearchList::applyRefresh()
{
    // Cleared first, so that a change reported during the work below schedules another refresh.
    m_refreshPending = false;
    // The set is moved out before the loop, so marks added meanwhile wait for the next refresh and
    // do not disturb the iteration. Rows are looked up again, as they may have gone since.
    for (const QString& deviceId : std::exchange(m_stale, {})) {
        if (TreeDeviceItemWidget* row = m_widgets.value(deviceId))
            row->initData();
    }
    // Applied after initData, so that the status a signal brought has the last word.
    const QHash<QString, EN_ZJ_DEVICE_STATUS> statuses = std::exchange(m_statuses, {});
    for (auto it = statuses.begin(); it != statuses.end(); ++it) {
        if (TreeDeviceItemWidget* row = m_widgets.value(it.key()))
            row->setOnlineState(it.value());
    }
    // A search that is over waits for the next text.
    if (m_refilter && m_filtered)
        refilter();
    m_refilter = false;
}
