#include "GeneralVideoDownloadDialog.h"

#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "DateTimeLineEditFrame.h"
#include "DownloadFolder.h"
#include "FileDialogSeam.h"
#include "LineEditFrame.h"
#include "MediaVideoDownloadManager.h"
#include "MsgTipToast.h"
#include "RecordPlayVideoManager.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kFieldFormat = QStringLiteral("HH:mm:ss");

DateTimeLineEditFrame* makeTimeField(QWidget* parent)
{
    auto* field = new DateTimeLineEditFrame(parent);
    field->setFixedSize(260, 36);
    field->setTimeFormat(kFieldFormat);
    return field;
}

} // namespace

GeneralVideoDownloadDialog::GeneralVideoDownloadDialog(const QString& deviceId, const QDate& date, QWidget* parent)
    : BaseDialog(parent), m_deviceId(deviceId), m_date(date)
{
    setTitle(tr("wrap_title_time_video_download"));
    initView();
    initConnect();
    initData();
    resize(750, 351);
    setFocus();
}

void GeneralVideoDownloadDialog::initView()
{
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(42);

    auto* header = new QVBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    auto* select = new QLabel(tr("modal_text_select_time_video_download"), centralWidget);
    select->setAlignment(Qt::AlignCenter);
    auto* limit = new QLabel(tr("modal_text_download_two_hours"), centralWidget);
    limit->setAlignment(Qt::AlignCenter);
    limit->setStyleSheet(QStringLiteral("QLabel{color:#999999}"));
    header->addWidget(select);
    header->addWidget(limit);
    layout->addLayout(header);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_startField = makeTimeField(centralWidget);
    m_endField = makeTimeField(centralWidget);
    auto* tilde = new QLabel(QStringLiteral("~"), centralWidget);
    tilde->setFixedWidth(30);
    tilde->setAlignment(Qt::AlignCenter);
    tilde->setStyleSheet(QStringLiteral("QLabel{color:#BBBBBB}"));
    row->addStretch();
    row->addWidget(m_startField);
    row->addWidget(tilde);
    row->addWidget(m_endField);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    setCentralLayout(layout);

    m_folderField = new LineEditFrame(bottomFrame);
    m_folderField->setFixedSize(260, 36);
    m_folderField->setPathDisplay(true);
    m_folderField->setIcon(QStringLiteral("file_open"));
    m_folderField->setIconSize(24, 19);
    auto* folderRow = new QHBoxLayout();
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(2);
    folderRow->setAlignment(Qt::AlignCenter);
    folderRow->addWidget(new QLabel(tr("form_item_label_save_to"), bottomFrame));
    folderRow->addWidget(m_folderField);
    if (auto* bar = qobject_cast<QHBoxLayout*>(bottomFrame->layout()))
        bar->insertLayout(0, folderRow);
}

void GeneralVideoDownloadDialog::initConnect()
{
    connect(m_startField->getDateTimeEdit(), &QDateTimeEdit::dateTimeChanged, this,
            &GeneralVideoDownloadDialog::onStartDateTimeChanged);
    connect(m_folderField, &LineEditFrame::sendIconClicked, this, &GeneralVideoDownloadDialog::onFilePathBtnClicked);
}

void GeneralVideoDownloadDialog::initData()
{
    m_folderField->setText(ConfigManager::getInstance()->getRecordDownloadPath());
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    // A day the store does not hold yet is asked for (reading it does), and
    // the bounds come with its answer; once the fields have bounds, later
    // refreshes leave the user's times alone.
    connect(store, &RecordPlayVideoManager::sendRecordVideoUpdate, this,
            [this](const QString& deviceId, const QDate& date) {
                if (deviceId == m_deviceId && date == m_date && !m_hasBounds)
                    fillBounds();
            });
    store->getRecordList(m_deviceId, m_date);
    fillBounds();
}

void GeneralVideoDownloadDialog::fillBounds()
{
    RecordPlayVideoManager* store = RecordPlayVideoManager::getInstance();
    const QDateTime first = store->getFirstDateTime(m_deviceId, m_date);
    const QDateTime stop = store->getLastEndDateTime(m_deviceId, m_date);
    QDateTimeEdit* start = m_startField->getDateTimeEdit();
    QDateTimeEdit* end = m_endField->getDateTimeEdit();
    const QSignalBlocker quiet(start);
    m_hasBounds = first.isValid() && stop.isValid();
    if (!m_hasBounds) {
        // No recording: both fields show the day's midnight, and OK says so.
        const QDateTime midnight = m_date.startOfDay();
        start->setDateTimeRange(midnight, midnight);
        end->setDateTimeRange(midnight, midnight);
        return;
    }
    // The start stands at its minimum; a slice shorter than a second still
    // offers its start.
    start->setDateTimeRange(first, std::max(first, stop.addSecs(-1)));
    start->setDateTime(first);
    end->setDateTimeRange(first, endLimit(first));
    end->setDateTime(std::min(first.addSecs(kSpanLimitSeconds / 2), endLimit(first)));
}

QDateTime GeneralVideoDownloadDialog::endLimit(const QDateTime& start) const
{
    // The fields show times only, and a download takes the recordings of
    // its start's day: the end stays on the day.
    return std::min(start.addSecs(kSpanLimitSeconds), QDateTime(m_date, QTime(23, 59, 59)));
}

QDateTime GeneralVideoDownloadDialog::getStartDateTime() const
{
    return m_startField->getDateTime();
}

QDateTime GeneralVideoDownloadDialog::getEndDateTime() const
{
    return m_endField->getDateTime();
}

QString GeneralVideoDownloadDialog::getDirPath() const
{
    return m_folderField->text().trimmed();
}

void GeneralVideoDownloadDialog::onStartDateTimeChanged(const QDateTime& start)
{
    QDateTimeEdit* end = m_endField->getDateTimeEdit();
    const QDateTime limit = endLimit(start);
    QDateTime value = end->dateTime();
    // An end the start passed moves on with it; one more than the limit
    // after the start comes back to the limit.
    if (value <= start)
        value = std::min(start.addSecs(kSpanLimitSeconds / 2), limit);
    if (value > limit)
        value = limit;
    end->setDateTimeRange(start, limit);
    end->setDateTime(value);
}

void GeneralVideoDownloadDialog::onFilePathBtnClicked()
{
    const QString folder = FileDialogSeam::getExistingDirectory(this, QString(), m_folderField->text(),
                                                                QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // Checked as the System page checks a folder: one that takes no file is
    // refused, and neither shown nor stored.
    if (!DownloadFolder::check(folder).isEmpty()) {
        refuse(tr("toast_text_folder_not_writable").arg(QDir::toNativeSeparators(QDir::cleanPath(folder))));
        return;
    }
    m_folderField->setText(folder);
    ConfigManager::getInstance()->setRecordDownloadPath(folder);
}

bool GeneralVideoDownloadDialog::refuse(const QString& why)
{
    MsgTipToast::showMisTips(why, this);
    return false;
}

void GeneralVideoDownloadDialog::onOkBtnClicked()
{
    const QString folderProblem = DownloadFolder::problem(getDirPath());
    if (!folderProblem.isEmpty()) {
        refuse(folderProblem);
        return;
    }
    if (!RecordPlayVideoManager::getInstance()->getFirstDateTime(m_deviceId, m_date).isValid()) {
        refuse(tr("text_tip_download_no_recording_day"));
        return;
    }
    // A time still being typed is taken where it reads as a time of the
    // field's period; one that does not, or that the field put back when it
    // lost the focus, is said to be so rather than replaced by the time the
    // field held.
    for (DateTimeLineEditFrame* field : {m_startField, m_endField}) {
        const bool refused = field->takeTypingRefused();
        if (!field->commitTyping() || refused) {
            refuse(tr("text_tip_download_time_unread"));
            return;
        }
    }
    const QDateTime start = getStartDateTime();
    const QDateTime end = getEndDateTime();
    if (!start.isValid() || !end.isValid() || end <= start) {
        refuse(tr("text_tip_download_range_empty"));
        return;
    }
    m_queued = MediaVideoDownloadManager::getInstance()->addDownloadGeneral(m_deviceId, start, end, getDirPath());
    if (m_queued < 1) {
        refuse(tr("text_tip_download_no_recording_range"));
        return;
    }
    BaseDialog::onOkBtnClicked();
}
