#pragma once

#include <QStringList>
#include <QWidget>

class BaseListWidget;

// The queued files of the transcoding page: one row per file path, each
// path at most once, in the order added. Every row added or removed, and
// every clearing, emits sendItemNumChange once. GUI thread only.
class TranscodeAddFileWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TranscodeAddFileWidget(QWidget* parent = nullptr);

    // Adds a row keyed by `filePath`; a path already listed adds nothing.
    void addFilePath(const QString& filePath);
    // Each path trimmed of surrounding white space, in order.
    void addFilePathList(const QStringList& filePaths);
    QStringList getFilePathList() const;
    int getItemSize() const;
    void removeItemAll();

    BaseListWidget* listWidget() const { return m_list; }

signals:
    void sendItemNumChange();

public slots:
    void onCloseItem(const QString& filePath);

private:
    void initView();
    void initConnect();

    BaseListWidget* m_list = nullptr;
};
