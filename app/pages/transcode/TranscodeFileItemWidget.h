#pragma once

#include "BaseListViewItemWidget.h"

#include <QString>

class IconButton;
class IconLabel;
class QLabel;
class TranscodeNameLabel;

// One queued file of the transcoding page: its picture, its file name (as
// plain text) and a delete button. GUI thread only.
class TranscodeFileItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    explicit TranscodeFileItemWidget(const QString& filePath, QWidget* parent = nullptr);

    QString filePath() const { return m_filePath; }
    TranscodeNameLabel* fileNameLabel() const { return m_fileNameLabel; }
    IconButton* closeButton() const { return m_closeBtn; }

signals:
    void sendCloseItem(QString filePath);

public slots:
    void onCloseClicked();

private:
    void initView();
    void initConnect();
    void initData();

    const QString m_filePath;
    IconLabel* m_icon = nullptr;
    TranscodeNameLabel* m_fileNameLabel = nullptr;
    IconButton* m_closeBtn = nullptr;
};
