#pragma once

#include "BaseListViewItemWidget.h"

class IconButton;
class QFontMetrics;
class QLabel;

// One account of the sharing dialog's list: avatar, the account's display
// text (plain, elided to the room it has, whole in the tool tip) and a close
// button that asks the list to drop the row. GUI thread only.
class AccountSharingItemWidget : public BaseListViewItemWidget
{
    Q_OBJECT

public:
    AccountSharingItemWidget(const QString& accountName, const QString& userId, QWidget* parent = nullptr);

    // `text` cut at its end with an ellipsis to fit `room` pixels, whole when
    // it fits. Unlike QFontMetrics::elidedText, it keeps the ellipsis with
    // fonts that have none of their own (the program's CJK font), and never
    // splits a surrogate pair.
    static QString elided(const QString& text, const QFontMetrics& metrics, int room);

    QString userId() const { return m_userId; }
    QString accountName() const { return m_accountName; }
    QLabel* nameLabel() const { return m_nameLabel; }
    IconButton* closeButton() const { return m_closeBtn; }

signals:
    void sendClosed(const QString& userId);

public slots:
    void onCloseBtnClicked();

protected:
    void updateStyle() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideName();

    const QString m_userId;
    const QString m_accountName;
    QLabel* m_nameLabel = nullptr;
    IconButton* m_closeBtn = nullptr;
};
