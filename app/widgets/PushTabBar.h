#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

// A row of checkable push buttons acting as tabs, each with an int id, with
// a thin underline along the bar and a thick one under the chosen tab. The
// first tab added is chosen at once. GUI thread only.
class PushTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit PushTabBar(QWidget *parent = nullptr);

    // id -1 numbers the tab by the count of tabs before it.
    void addTab(const QString &text, int id = -1);
    void insertTab(int pos, const QString &text, int id = -1);
    // The checked tab's id, -1 when none.
    int getCheckedPos() const;
    void setSpacing(int w);
    // 0 hides the gap before the first tab.
    void setHeadSpacing(int w);
    QPushButton *tabButton(int id) const;

signals:
    void sendTabClicked(int id);

public slots:
    void onBtnClicked(int bId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *makeSpaceButton();

    QButtonGroup *m_buttonGroup = nullptr;
    QHBoxLayout *m_boxLayout = nullptr;
    QList<QPushButton *> m_spaceButtons;
    QPushButton *m_headSpace = nullptr;
    int m_spacing = 40;
};
