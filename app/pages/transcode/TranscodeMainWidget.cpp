/*
 * Collects storage-card files by dialog or by drag and drop, and passes them on in one signal per
 * pick or drop. Both ways emit sendAddFilePaths, and neither emits it for an empty selection.
 * Names are judged here by their ending alone; whether a file exists or can be read is left to the
 * receiver. The dialog step is static so that another page can ask the same question and share the
 * remembered folder.
 */
#include "TranscodeMainWidget.h"

#include "ConfigManager.h"
#include "FileDialogSeam.h"
#include "IconButton.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

TranscodeMainWidget::TranscodeMainWidget(QWidget* parent) : QWidget(parent)
{
    initView();
    initConnect();
    // Without this Qt delivers no drag or drop events to the widget.
    setAcceptDrops(true);
}

void TranscodeMainWidget::initView()
{
    m_fileSelectBtn = new IconButton(QStringLiteral("file_select_transcode"), this);
    m_fileSelectBtn->setFixedSize(50, 50);
    m_fileSelectBtn->setIconSize(50, 50);
    m_fileSelectBtn->setToolTip(tr("btn_text_add_files_add_files"));
    auto* hint = new QLabel(tr("text_add_dragging_files"), this);
    hint->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_fileSelectBtn, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
}

void TranscodeMainWidget::initConnect()
{
    connect(m_fileSelectBtn, &QPushButton::clicked, this, &TranscodeMainWidget::onFileSelectBtnClicked);
}

bool TranscodeMainWidget::isCardFileName(const QString& path)
{
    // "a.ps" and "b.data" pass; "a.PS" and "a.ps.txt" do not.
    return path.endsWith(QLatin1String(".ps"), Qt::CaseSensitive)
           || path.endsWith(QLatin1String(".data"), Qt::CaseSensitive);
}

QStringList TranscodeMainWidget::pickCardFiles(QWidget* parent)
{
    // Where the user picked last, else the recordings' folder, where a
    // download from a storage card leaves its card files.
    const QString chooser = QStringLiteral("card files");
    const QString folder = FileDialogSeam::startFolder(
        chooser, {ConfigManager::getInstance()->getRecordDownloadPath(),
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
    const QStringList files = FileDialogSeam::getOpenFileNames(parent, QString(), folder,
                                                               QStringLiteral("(*.ps *.data)"));
    // Called after a cancel too, with an empty list.
    FileDialogSeam::keepChoice(chooser, files);
    return files;
}

void TranscodeMainWidget::onFileSelectBtnClicked()
{
    const QStringList files = pickCardFiles(this);
    if (!files.isEmpty())
        emit sendAddFilePaths(files);
}

void TranscodeMainWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // A drag without URLs, such as plain text, gives an empty list and is ignored below.
    const QList<QUrl> urls = mime ? mime->urls() : QList<QUrl>();
    // toLocalFile is empty for a URL that is not a local file, so a web link fails the name test.
    // Just the first URL decides here; the others are sorted out at the drop.
    if (!urls.isEmpty() && isCardFileName(urls.first().toLocalFile()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TranscodeMainWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    QStringList files;
    // Tests each file by itself: dropping a.ps, b.txt and c.data hands on a.ps and c.data, and
    // b.txt is left out without a notice.
    for (const QUrl& url : mime->urls()) {
        const QString path = url.toLocalFile();
        if (isCardFileName(path))
            files << path;
    }
    if (!files.isEmpty())
        emit sendAddFilePaths(files);
}
