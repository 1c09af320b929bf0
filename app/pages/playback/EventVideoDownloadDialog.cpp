/*
 * Lists a day's events as a grid of checkable items and turns the checked ones into download jobs.
 * Pages come from the recording store's cached day, and the number of buttons already in the group
 * serves as the offset of the next page. Each toggle passes through the group to onItemClicked,
 * the one place that changes m_checked, whose order gives both the badge numbers and the order of
 * the queued ranges. The constructor builds the widgets, then connects them, then loads, since
 * each step uses what the one before it set up. OK hands the ranges over and closes the dialog
 * only from the download manager's answer.
 */
#include "EventVideoDownloadDialog.h"

#include "BasicPushButton.h"
#include "Clock.h"
#include "ConfigManager.h"
#include "DownloadFolder.h"
#include "EventVideoDownItemWidget.h"
#include "FileDialogSeam.h"
#include "LineEditFrame.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "PictureDownloadManager.h"
#include "RecordPlayVideoManager.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kScrollStyle = QStringLiteral(
    "QScrollArea{border:none}\t\t\t\t\t\tQScrollBar:vertical{background:transparent;width:6px;margin:0px 0px 0px "
    "0px;border:none;border-radius:0px;}\t\t\t\t\t\tQScrollBar::handle:vertical{border:none;border-radius:3px;"
    "background:#A5F2F2F2;max-width:6px;}\t\t\t\t\t\tQScrollBar::handle:vertical:hover{background:#D9D9D9;}");

// How long today's refresh is given before the grid fills.
constexpr int kTodayRefreshMs = 1000;

} // namespace

EventVideoDownloadDialog::EventVideoDownloadDialog(const QString& deviceId, const QDate& date, QWidget* parent)
    : BaseDialog(parent), m_deviceId(deviceId), m_date(date)
{
    setTitle(tr("wrap_title_event_video_download"));
    initView();
    initConnect();
    initData();
    resize(1500, 800);
    okBtn->setDefault(false);
    okBtn->setText(tr("btn_text_download"));
}

void EventVideoDownloadDialog::initView()
{
    m_group = new QButtonGroup(this);
    // A button group is exclusive by default, which would uncheck the previous item with every new
    // check.
    m_group->setExclusive(false);

    auto* content = new QWidget();
    m_grid = new QGridLayout(content);
    m_grid->setSpacing(10);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // Keeps the rows packed at the top; the scroll area resizes its content, so a few rows would
    // otherwise be spread over the whole height.
    m_grid->setAlignment(Qt::AlignTop);
    m_scrollArea = new QScrollArea(centralWidget);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(kScrollStyle);
    m_scrollArea->setWidget(content);

    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(20, 20, 20, 10);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea, 1);
    setCentralLayout(layout);

    m_folderField = new LineEditFrame(bottomFrame);
    m_folderField->setFixedSize(260, 36);
    m_folderField->setPathDisplay(true);
    m_folderField->setIcon(QStringLiteral("file_open"));
    m_folderField->setIconSize(24, 19);
    auto* folderRow = new QHBoxLayout();
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(2);
    folderRow->addWidget(new QLabel(tr("form_item_label_save_to"), bottomFrame));
    folderRow->addWidget(m_folderField);
    folderRow->addStretch();
    // Index 0 puts the folder row ahead of what the bar already holds.
    if (auto* bar = qobject_cast<QHBoxLayout*>(bottomFrame->layout()))
        bar->insertLayout(0, folderRow);
}

void EventVideoDownloadDialog::initConnect()
{
    connect(m_folderField, &LineEditFrame::sendIconClicked, this, &EventVideoDownloadDialog::onFilePathBtnClicked);
    // Toggling is followed rather than clicking, so an item unchecked by code, such as one that
    // loses its coverage, also leaves m_checked and the others are renumbered.
    connect(m_group, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
            &EventVideoDownloadDialog::onItemClicked);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &EventVideoDownloadDialog::onScrollValueChange);
    connect(PictureDownloadManager::getInstance(), &PictureDownloadManager::sendDownFinished, this,
            &EventVideoDownloadDialog::onImageDownFinished);
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    // A day's new recordings can make events checkable (or not any more).
    connect(store, &RecordPlayVideoManager::sendRecordVideoUpdate, this,
            [this](const QString& deviceId, const QDate& date) {
                if (deviceId != m_deviceId || date != m_date)
                    return;
                // An item that gets disabled here unchecks itself, which comes back through
                // onItemClicked while this loop runs; items() returned a separate list, so the
                // loop isn't disturbed.
                for (EventVideoDownItemWidget* item : items())
                    item->updateCoverage();
            });
    connect(store, &RecordPlayVideoManager::sendEventVideoUpdate, this,
            [this](const QString& deviceId, const QDate& date) {
                // Only an empty grid reacts. Once items stand in it, later event updates leave
                // them alone and further pages come by scrolling.
                if (deviceId == m_deviceId && date == m_date && m_group->buttons().isEmpty())
                    loadFirstPage();
            });
}

void EventVideoDownloadDialog::initData()
{
    m_folderField->setText(ConfigManager::getInstance()->getRecordDownloadPath());
    if (m_date == Clock::today()) {
        // Forced: a day already cached would not be asked again.
        RecordPlayVideoManager::getInstance()->updateRecordList(m_deviceId, m_date.startOfDay(), true);
        // The day's events may arrive before the second is over and fill the grid; the timer then
        // finds it filled and adds nothing. With the dialog as context, the timer doesn't fire
        // once the dialog is gone.
        QTimer::singleShot(kTodayRefreshMs, this, &EventVideoDownloadDialog::loadFirstPage);
        return;
    }
    loadFirstPage();
}

void EventVideoDownloadDialog::loadFirstPage()
{
    // loadData always appends, so without this test the timer and the event update together would
    // load two pages: events 0 to 19, then 20 to 39.
    if (m_group->buttons().isEmpty())
        loadData();
}

void EventVideoDownloadDialog::loadData()
{
    // Taken before the loop, because every addButton below changes the group's size. When the
    // store has nothing past this offset the loop adds nothing, so reaching the end again is
    // allowed.
    const int loaded = m_group->buttons().size();
    const QList<AlarmEventInfo> events = RecordPlayVideoManager::getInstance()->getEventInfoList(m_deviceId, m_date,
                                                                                                 loaded, kPageSize, -1);
    qDebug().noquote() << QStringLiteral("添加item") << events.size();
    QWidget* content = m_scrollArea->widget();
    for (int i = 0; i < events.size(); ++i) {
        auto* item = new EventVideoDownItemWidget(events.at(i), content);
        // The key by which onImageDownFinished finds the item of a fetched picture.
        item->setProperty("eventId", events.at(i).eventId);
        m_group->addButton(item);
        // Position continues from the earlier pages: with 20 loaded and i = 7, at is 27, which
        // gives row 5, column 2.
        const int at = loaded + i;
        m_grid->addWidget(item, at / kColumns, at % kColumns);
    }
}

QList<EventVideoDownItemWidget*> EventVideoDownloadDialog::items() const
{
    QList<EventVideoDownItemWidget*> list;
    for (QAbstractButton* button : m_group->buttons())
        if (auto* item = qobject_cast<EventVideoDownItemWidget*>(button))
            list.append(item);
    return list;
}

QList<AlarmEventInfo> EventVideoDownloadDialog::getCheckedEventList() const
{
    QList<AlarmEventInfo> events;
    // The list holds guarded pointers, so an item destroyed in the meantime reads as null and is
    // left out.
    for (const QPointer<EventVideoDownItemWidget>& item : m_checked)
        if (item)
            events.append(item->getEventInfo());
    return events;
}

QString EventVideoDownloadDialog::getDirPath() const
{
    return m_folderField->text().trimmed();
}

void EventVideoDownloadDialog::onItemClicked(QAbstractButton* button, bool checked)
{
    auto* item = qobject_cast<EventVideoDownItemWidget*>(button);
    if (!item)
        return;
    if (checked) {
        // An item already listed keeps its place and number.
        if (m_checked.contains(item))
            return;
        // Tested before appending, so ten items fit and the eleventh is turned down. The nested
        // call made by unchecking it sets serial 0, removes nothing and so renumbers nothing.
        if (m_checked.size() >= kMaxChecked) {
            // Unchecking reports back here and finds the item in no list.
            item->setChecked(false);
            MsgTipToast::showMisTips(tr("text_tip_event_down_excess").arg(kMaxChecked), item);
            return;
        }
        // Appended first, so that the new size is the item's number: the third check shows 3.
        m_checked.append(item);
        item->setCurSerial(m_checked.size());
        return;
    }
    item->setCurSerial(0);
    // Only a real removal shifts the others: with the first of three unchecked, the second and
    // third become 1 and 2.
    if (m_checked.removeAll(item) > 0)
        updateItemSerial();
}

void EventVideoDownloadDialog::updateItemSerial()
{
    // Numbers start at 1 because serial 0 stands for unchecked.
    for (int i = 0; i < m_checked.size(); ++i)
        if (m_checked.at(i))
            m_checked.at(i)->setCurSerial(i + 1);
}

void EventVideoDownloadDialog::onScrollValueChange(int value)
{
    // The rows a page adds raise the maximum, so the next page waits until the user scrolls to the
    // new end.
    if (value == m_scrollArea->verticalScrollBar()->maximum())
        loadData();
}

void EventVideoDownloadDialog::onImageDownFinished(const QString& fileId)
{
    for (QAbstractButton* button : m_group->buttons()) {
        // The first match ends the search; a picture of an event that isn't in the grid is
        // ignored.
        if (button->property("eventId").toString() == fileId) {
            if (auto* item = qobject_cast<EventVideoDownItemWidget*>(button))
                item->onImageDownFinished();
            return;
        }
    }
}

void EventVideoDownloadDialog::onFilePathBtnClicked()
{
    const QString folder = FileDialogSeam::getExistingDirectory(this, QString(), m_folderField->text(),
                                                                QFileDialog::ShowDirsOnly);
    // No folder chosen: the field and the stored path both stay as they were.
    if (folder.isEmpty())
        return;
    m_folderField->setText(folder);
    ConfigManager::getInstance()->setRecordDownloadPath(folder);
}

void EventVideoDownloadDialog::onOkBtnClicked()
{
    const QString folderProblem = DownloadFolder::problem(getDirPath());
    if (!folderProblem.isEmpty()) {
        MsgTipToast::showMisTips(folderProblem, this);
        return;
    }
    const QList<AlarmEventInfo> events = getCheckedEventList();
    if (events.isEmpty()) {
        MsgTipToast::showMisTips(tr("text_tip_download_no_event_checked"), this);
        return;
    }
    // While an earlier OK still waits for its answer, another press is dropped; otherwise the same
    // events would be queued twice.
    if (m_filing)
        return;
    // The day is read afresh first: an event whose clip was still being
    // recorded when the day was last read would be cut short.
    QList<MediaVideoDownloadManager::Range> ranges;
    for (const AlarmEventInfo& event : events)
        ranges.append({event.deviceId, event.start, event.end});
    // Set before the call, so that an answer given before addDownloadFresh returns still leaves
    // the flag cleared.
    m_filing = true;
    MediaVideoDownloadManager::getInstance()->addDownloadFresh(
        ranges, getDirPath(), this, [this](int filed, const QList<MediaVideoDownloadManager::Range>& cut) {
            // Cleared on every outcome, so the user can change the selection and press OK again
            // after a refusal.
            m_filing = false;
            m_queued = filed;
            if (m_queued < 1) {
                MsgTipToast::showMisTips(tr("text_tip_download_no_recording_events"), this);
                return;
            }
            // What is downloaded is less than what was checked: the page
            // says so instead of a plain start.
            if (!cut.isEmpty())
                m_shortfall = tr("text_tip_download_events_part_recorded");
            // The base handler is reached only from here, which keeps the dialog open while the
            // answer is pending and after a refusal.
            BaseDialog::onOkBtnClicked();
        });
}
