#pragma once

#include <QLabel>
#include <QString>

// A file name on a transcoding row: plain text, shortened in the middle
// with an ellipsis to the room the row gives it (the whole name in its tool
// tip), so that a long name neither widens the row nor pushes the texts
// beside it aside. GUI thread only.
class TranscodeNameLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TranscodeNameLabel(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString m_name;
};
