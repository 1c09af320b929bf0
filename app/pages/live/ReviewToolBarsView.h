#pragma once

#include "ConfigManager.h"
#include "LiveToolSource.h"

#include <QPointer>
#include <QWidget>

class IconButton;
class MenuWidget;
class QAction;
class QButtonGroup;
class VideoTourSiteButton;

// The live page's bottom tool bar. It mirrors the selected card's state,
// enables only what that card allows and sends the live tool ids (LiveTool)
// that the page and the card carry out. It holds the grid's split menu, the
// selected device's light menu, Space for talk and the tour settings button,
// which runs the installed TourDialogFactory (nothing while none is). The
// live page binds the selected card to the bar. Narrower than it is drawn
// for (a 960 px window with the device list open), the gaps between the
// buttons shrink and the tour settings button shows its icon alone, so that
// every control stays in reach. GUI thread only.
class ReviewToolBarsView : public QWidget
{
    Q_OBJECT

public:
    explicit ReviewToolBarsView(QWidget* parent = nullptr);
    // Deletes the split menu and the light menu, which have no parent.
    ~ReviewToolBarsView() override;

    void setSplitMenuMode(SplitScreenMode mode);
    SplitScreenMode getSplitMode() const { return m_splitMode; }
    void setPlayState(bool playing);
    void setVoiceState(bool on);
    void setStream(bool main);
    void setTalkState(bool talking);
    void initBtnCheckedState();
    // Enables what the card allows; null: no card is selected.
    void updateState(const LiveToolSource* card);
    // The button of a tool id, or null.
    IconButton* button(int id) const;
    IconButton* splitButton() const { return m_splitBtn; }
    VideoTourSiteButton* tourButton() const { return m_tourBtn; }

    // As narrow as the bar goes with every control whole.
    QSize minimumSizeHint() const override;

signals:
    void sendBtnClicked(int btnId);
    void sendSplitScreenMode(SplitScreenMode mode);
    void sendLightMode(int mode);

public slots:
    void onSplitMenuClicked(QAction* action);
    void onLightModeMenuClicked(QAction* action);
    void onTalkBtnClicked();
    void onSiteVideoTourBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int narrowestWidth() const;
    // Replaces the light menu by the device's (none for a device without a
    // lamp or an infrared LED); the old one is deleted.
    void rebuildLightMenu(const QString& deviceId);
    void enableButton(int id, bool enabled);

    QButtonGroup* m_group = nullptr;
    IconButton* m_splitBtn = nullptr;
    MenuWidget* m_splitMenu = nullptr;
    QPointer<MenuWidget> m_lightMenu;
    VideoTourSiteButton* m_tourBtn = nullptr;
    SplitScreenMode m_splitMode = SplitScreenMode(0);
    QString m_lightDeviceId;
};
