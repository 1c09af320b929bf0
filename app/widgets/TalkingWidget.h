#pragma once

#include <QFrame>

class QLabel;

// The dark "intercom" badge a live card shows while two-way talk is on. It
// widens for a longer text and never narrows. GUI thread only.
class TalkingWidget : public QFrame
{
    Q_OBJECT

public:
    explicit TalkingWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QLabel* m_textLabel = nullptr;
};
