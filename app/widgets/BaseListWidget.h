#pragma once

#include <QListWidget>

// A list whose rows carry widgets, each row found again by a key stored
// under Qt::UserRole; lookups return the first row in row order. The style
// presets fix the row height and look of each list of the program. GUI
// thread only.
class BaseListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit BaseListWidget(QWidget *parent = nullptr);

    // index -1 appends.
    void addWidget(QWidget *widget, const QVariant &key, int index = -1);
    // Removes the first row whose key, as a text, equals `key`; none: nothing.
    void removeWidget(const QVariant &key);
    bool hasItem(const QVariant &key) const;
    QListWidgetItem *getItem(const QVariant &key) const;
    QWidget *getItemWidget(const QVariant &key) const;
    QList<QVariant> getAllData() const;

    void setTourListStyle();
    void setAccountSharingStyle();
    void setDownloadDetailsStyle();
    void setTranscodeItemStyle();
    void setAlarmEventItemStyle();
    void setNoticeEventItemStyle();
    void setVoiceCallItemStyle();
    void setFaceCaptureItemStyle();
    void setMenuItemStyle();

    static QString baseStyleSheet();

private:
    // A preset of one list rule, one item rule and one hover rule; without
    // selection when `selectable` is false.
    void applyRowPreset(const QString &listRule, const QString &itemRule, const QString &hoverRule, bool selectable);
};
