/*
 * Ties the three transcoding sub-pages together and carries files from selection to the conversion
 * queue. Picked or dropped paths are checked and made canonical, wait in the queued-file list, and
 * go to TransCodeManager with the output folder when Transcoding is pressed. The output folder is
 * checked both when it is chosen and again before converting, as it may change in between. The
 * bar's buttons are worked out from the sub-page on screen, so a handler that changes sub-pages
 * has to call updateBtnState after the switch.
 */
#include "TranscodeWindow.h"

#include "BasicPushButton.h"
#include "ConfigManager.h"
#include "FileDialogSeam.h"
#include "IconButton.h"
#include "LineEditFrame.h"
#include "MsgTipToast.h"
#include "ResUtils.h"
#include "TransCodeManager.h"
#include "TranscodeAddFileWidget.h"
#include "TranscodeDetailsWidget.h"
#include "TranscodeMainWidget.h"
#include "FolderOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

BasicPushButton* makeButton(const QString& text, QWidget* parent)
{
    // 96 x 42, widened for a text that needs more room.
    auto* button = new BasicPushButton(parent);
    button->setFixedSize(96, 42);
    button->setText(text);
    return button;
}

// The canonical path of an existing, readable regular file (a link counts
// as what it leads to); empty for anything else. A folder or a FIFO named
// like a card file would stall the reader, so neither passes.
QString readableFile(const QString& path)
{
    const QFileInfo info(path);
    // These tests come before the open because opening a FIFO for reading can block until
    // something writes to it. exists() follows links, so a broken link is refused here.
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return QString();
    // Really opening the file catches cases where the permission bits promise more than the system
    // grants. The file closes again when this object goes out of scope.
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // One spelling per file: a link and its target give the same path, so they share one row and
    // match a job already running on that file.
    return info.canonicalFilePath();
}

} // namespace

TranscodeWindow::TranscodeWindow(QWidget* parent) : BaseContentWindow(parent)
{
    initView();
    initConnect();
    // No sub-page is on screen yet, so this hides all five buttons.
    updateBtnState();
}

void TranscodeWindow::initView()
{
    setBackgroundColor(QColor(QStringLiteral("#FFFFFF")));

    m_stack = new QStackedWidget(this);
    m_mainWidget = new TranscodeMainWidget(m_stack);
    m_addFileWidget = new TranscodeAddFileWidget(m_stack);
    m_detailsWidget = new TranscodeDetailsWidget(m_stack);
    m_stack->addWidget(m_mainWidget);
    m_stack->addWidget(m_addFileWidget);
    m_stack->addWidget(m_detailsWidget);
    m_stack->setCurrentWidget(m_mainWidget);

    auto* bar = new QFrame(this);
    bar->setFixedHeight(76);
    bar->setStyleSheet(QStringLiteral("QFrame{background:%1}").arg(ResUtils::getColor(Color15).name()));
    auto* pathLabel = new QLabel(tr("form_item_label_storage_path"), bar);
    m_pathEdit = new LineEditFrame(bar);
    m_pathEdit->setFixedSize(280, 36);
    m_pathEdit->setPathDisplay(true);
    m_pathEdit->setIcon(QStringLiteral("file_open"));
    m_pathEdit->setIconSize(24, 19);

    m_backBtn = makeButton(tr("btn_text_back_back"), bar);
    m_backBtn->setBackgroundColor(Color29);
    m_backBtn->setBorderColor(Color17, 1);
    m_backBtn->setTextColor(Color8);
    m_showOutputDirBtn = makeButton(tr("btn_text_transcoded_file_transcoded_file"), bar);
    m_showOutputDirBtn->setBackgroundColor(QColor(QStringLiteral("#3FB4EC")));
    m_showProgressBtn = makeButton(tr("btn_text_transcoding_progress_transcoding_progress"), bar);
    m_showProgressBtn->setBackgroundColor(QColor(QStringLiteral("#3FB4EC")));
    m_showProgressBtn->setEnabled(false);
    m_addFileBtn = makeButton(tr("btn_text_add_files_add_files"), bar);
    m_addFileBtn->setBackgroundColor(QColor(QStringLiteral("#3FB4EC")));
    m_transBtn = makeButton(tr("btn_text_transcoding_transcoding"), bar);
    m_transBtn->setBackgroundColor(Color21);

    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(60, 0, 60, 0);
    barLayout->setSpacing(20);
    barLayout->addWidget(pathLabel);
    // Takes back 18 of the layout's 20 px spacing, which leaves 2 px between the caption and the
    // folder field.
    barLayout->addSpacing(-18);
    barLayout->addWidget(m_pathEdit);
    barLayout->addStretch();
    // The order of this list is the order on the bar, from left to right.
    for (BasicPushButton* button : {m_backBtn, m_showOutputDirBtn, m_showProgressBtn, m_addFileBtn, m_transBtn})
        barLayout->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(bar);
}

void TranscodeWindow::initConnect()
{
    connect(m_pathEdit, &LineEditFrame::sendIconClicked, this, &TranscodeWindow::onPathSelectIconClicked);
    connect(m_showOutputDirBtn, &QPushButton::clicked, this, &TranscodeWindow::onShowOutputDirBtnClicked);
    connect(m_showProgressBtn, &QPushButton::clicked, this, &TranscodeWindow::onShowProgressBtnClicked);
    connect(m_addFileBtn, &QPushButton::clicked, this, &TranscodeWindow::onAddFileBtnClicked);
    connect(m_transBtn, &QPushButton::clicked, this, &TranscodeWindow::onTransBtnClicked);
    connect(m_backBtn, &QPushButton::clicked, this, &TranscodeWindow::onBackBtnClicked);
    connect(m_mainWidget, &TranscodeMainWidget::sendAddFilePaths, this, &TranscodeWindow::onAddFilePaths);
    // Both lists report to the same slot: the queued count decides Back and Transcoding, the job
    // count decides whether Progress can be pressed.
    connect(m_addFileWidget, &TranscodeAddFileWidget::sendItemNumChange, this, &TranscodeWindow::onItemNumChange);
    connect(m_detailsWidget, &TranscodeDetailsWidget::sendItemNumChange, this, &TranscodeWindow::onItemNumChange);
}

void TranscodeWindow::onEnter()
{
    // Puts the saved folder back into the field on each entry, replacing whatever text was there.
    m_pathEdit->setText(ConfigManager::getInstance()->getTransCodingPath());
    updateBtnState();
}

void TranscodeWindow::updateBtnState()
{
    // Starting with all hidden lets each branch below name just the buttons it wants.
    for (BasicPushButton* button : {m_backBtn, m_showOutputDirBtn, m_showProgressBtn, m_addFileBtn, m_transBtn})
        button->setVisible(false);
    // isVisible is true only when the parents are shown too. While the whole page is hidden no
    // branch applies and the bar stays empty.
    if (m_mainWidget->isVisible()) {
        m_showOutputDirBtn->setVisible(true);
        m_showProgressBtn->setVisible(true);
        // Failed jobs keep their rows and so count here, which keeps their notices within reach.
        m_showProgressBtn->setEnabled(m_detailsWidget->getItemSize() != 0);
    } else if (m_addFileWidget->isVisible()) {
        // An emptied queue is no dead end: Back leads to the start page, and
        // from there to the progress of what is converting.
        const bool empty = m_addFileWidget->getItemSize() == 0;
        m_backBtn->setVisible(empty);
        m_addFileBtn->setVisible(true);
        m_transBtn->setVisible(true);
        m_transBtn->setEnabled(!empty);
    } else if (m_detailsWidget->isVisible()) {
        m_backBtn->setVisible(true);
        m_showOutputDirBtn->setVisible(true);
    }
}

void TranscodeWindow::toast(const QString& text)
{
    MsgTipToast::showMisTips(text, window());
}

QString TranscodeWindow::folderProblem(const QString& folder)
{
    const QString path = folder.trimmed();
    if (path.isEmpty())
        return tr("text_tip_transcode_folder_empty");
    const QString defaultPath = ConfigManager::getInstance()->getDefaultDownloadPath();
    // cleanPath makes "/a/b/" and "/a/b" compare equal. Any other missing folder is not created
    // and gets the notice below.
    if (!QFileInfo::exists(path) && !defaultPath.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(defaultPath))
        QDir().mkpath(path);
    // Also catches a failed mkpath, whose result is not looked at, and a path that names a file.
    if (!QFileInfo(path).isDir())
        return tr("text_tip_transcode_folder_missing").arg(QDir::toNativeSeparators(path));
    // Permissions alone do not tell (a read-only mount, or the superuser):
    // a file that can be made there can be converted there.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".wardeye-probe-XXXXXX")));
    // Opening creates the file under a unique name in the folder; QTemporaryFile deletes it when
    // `probe` is destroyed on return.
    if (!probe.open())
        return tr("text_tip_transcode_folder_unwritable").arg(QDir::toNativeSeparators(path));
    return QString();
}

void TranscodeWindow::onPathSelectIconClicked()
{
    const QString folder = FileDialogSeam::getExistingDirectory(this, QString(), m_pathEdit->text(),
                                                                QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // Checked before anything is stored, so a refused folder leaves both the field and the saved
    // setting as they were.
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty()) {
        toast(problem);
        return;
    }
    m_pathEdit->setText(folder);
    ConfigManager::getInstance()->setTransCodingPath(folder);
}

void TranscodeWindow::onShowOutputDirBtnClicked()
{
    FolderOpener::open(ConfigManager::getInstance()->getTransCodingPath(), window());
}

void TranscodeWindow::onShowProgressBtnClicked()
{
    // The switch shows the new sub-page and hides the old one at once, so updateBtnState must come
    // after it to see the right one.
    m_stack->setCurrentWidget(m_detailsWidget);
    updateBtnState();
}

void TranscodeWindow::onAddFileBtnClicked()
{
    const QStringList files = TranscodeMainWidget::pickCardFiles(this);
    // A cancelled dialog changes nothing, not even the sub-page.
    if (!files.isEmpty())
        onAddFilePaths(files);
}

void TranscodeWindow::onTransBtnClicked()
{
    const QString folder = m_pathEdit->text().trimmed();
    // Must come before the list is emptied: returning here is what keeps the files queued.
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty()) {
        toast(problem);
        return;
    }
    const QStringList queued = m_addFileWidget->getFilePathList();
    // The paths are copied out first, because this empties the list. It also emits
    // sendItemNumChange, so the buttons are briefly set for an empty queue until the update at the
    // end.
    m_addFileWidget->removeItemAll();

    // A file converting (or waiting to) into this folder already is not
    // converted twice at once.
    QSet<QString> running;
    for (TransCodeInfo* job : TransCodeManager::getInstance()->getTransInfoList()) {
        // Failed jobs do not block, so their files can be tried again. The same file going to a
        // different folder does not block either.
        if (!job->isTransFailed() && QDir::cleanPath(job->getOutputFolder()) == QDir::cleanPath(folder))
            running.insert(job->getFilePath());
    }
    QStringList files;
    int again = 0;
    // With a, b and c queued and b already converting into this folder, `files` becomes a and c,
    // and the toast reports 1.
    for (const QString& file : queued) {
        if (running.contains(file))
            ++again;
        else
            files << file;
    }
    if (again > 0)
        toast(tr("text_tip_transcode_already_converting").arg(again));
    // When all the files are running already nothing is added, yet the progress page still opens
    // and shows them.
    if (!files.isEmpty())
        TransCodeManager::getInstance()->addTransTask(files, folder);
    m_stack->setCurrentWidget(m_detailsWidget);
    updateBtnState();
}

void TranscodeWindow::onBackBtnClicked()
{
    m_stack->setCurrentWidget(m_mainWidget);
    updateBtnState();
}

void TranscodeWindow::onAddFilePaths(const QStringList& filePaths)
{
    QStringList files;
    int heldBack = 0;
    for (const QString& path : filePaths) {
        // An empty result stands for anything that is not a readable regular file. Three paths of
        // which one is a folder give two files and a held-back count of 1.
        const QString file = readableFile(path.trimmed());
        if (file.isEmpty())
            ++heldBack;
        else
            files << file;
    }
    // Switched before the files are added, so that updates set off by new rows already see this
    // sub-page. It happens even when all files are held back; the empty list then offers Back.
    m_stack->setCurrentWidget(m_addFileWidget);
    m_addFileWidget->addFilePathList(files);
    // Needed besides the list's own signals: when no row is added, because the files are held back
    // or already listed, nothing else would update the buttons after the switch.
    updateBtnState();
    if (heldBack > 0)
        toast(tr("text_tip_transcode_files_held_back").arg(heldBack));
}

void TranscodeWindow::onItemNumChange()
{
    updateBtnState();
}
