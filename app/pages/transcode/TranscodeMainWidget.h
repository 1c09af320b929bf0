#pragma once

#include <QStringList>
#include <QWidget>

class IconButton;

// The transcoding page's start: a button that picks storage-card files and
// a drop zone for them. Only names ending in ".ps" or ".data" (as written,
// capitals refused) are taken; a drag whose first file is not one of them is
// refused as a whole. GUI thread only.
class TranscodeMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TranscodeMainWidget(QWidget* parent = nullptr);

    // True for a path ending in ".ps" or ".data", compared as written.
    static bool isCardFileName(const QString& path);
    // The file dialog's question: storage-card files; empty for a cancel.
    static QStringList pickCardFiles(QWidget* parent);

    IconButton* pickButton() const { return m_fileSelectBtn; }

signals:
    void sendAddFilePaths(QStringList filePaths);

public slots:
    void onFileSelectBtnClicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initView();
    void initConnect();

    IconButton* m_fileSelectBtn = nullptr;
};
