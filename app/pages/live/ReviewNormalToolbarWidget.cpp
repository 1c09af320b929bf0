/*
 * Builds a row of icon buttons from a table and reports clicks by tool id. The table's ids serve
 * both the button group, which forwards a click as sendBtnClicked, and the map used for lookup and
 * sizing. Button sizes are set on each resize from the bar's height.
 */
#include "ReviewNormalToolbarWidget.h"

#include "IconButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QResizeEvent>

ReviewNormalToolbarWidget::ReviewNormalToolbarWidget(QWidget* parent) : QFrame(parent)
{
    struct Spec
    {
        int id;
        const char* icon;
        const char* checkedIcon;
        const char* tooltip;
    };
    const Spec specs[] = {
        {kPlayId, "play_play", "play_pause", QT_TR_NOOP("tooltip_menu_item_pause_playback")},
        {kVoiceId, "play_voice", "play_voice_checked", QT_TR_NOOP("tooltip_menu_item_unmute")},
        {kPlaybackId, "play_playback", "", QT_TR_NOOP("tooltip_menu_item_instant_replay")},
        {kScaleId, "play_scale", "", QT_TR_NOOP("tooltip_menu_item_electronic_zoom")},
        // The stream's tool tip comes with the first stream report.
        {kStreamId, "play_stream_hd", "play_stream_fhd", nullptr},
    };

    m_group = new QButtonGroup(this);
    // Each button toggles by itself; in an exclusive group, checking sound would uncheck pause.
    m_group->setExclusive(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(3);
    // The ends get half the stretch of the gaps between buttons, 2 against 4.
    layout->addStretch(2);
    bool first = true;
    for (const Spec& spec : specs) {
        if (!first)
            layout->addStretch(4);
        first = false;
        auto* button = new IconButton(this);
        button->setIconName(QString::fromLatin1(spec.icon), QString::fromLatin1(spec.checkedIcon));
        // Size 0: the icon is drawn at the button's size.
        button->setIconSize(0, 0);
        if (spec.tooltip)
            button->setToolTip(tr(spec.tooltip));
        m_group->addButton(button, spec.id);
        m_buttons.insert(spec.id, button);
        layout->addWidget(button);
    }
    layout->addStretch(2);
    // idClicked follows clicks only, so setting a button's checked state from code sends nothing.
    connect(m_group, &QButtonGroup::idClicked, this, &ReviewNormalToolbarWidget::sendBtnClicked);
}

void ReviewNormalToolbarWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // 12 is the layout's top and bottom margin, 6 each. A bar 40 high gives buttons of 28 by 28,
    // and a stream button 45 wide (28 * 1.63 = 45.64, cut to a whole number).
    const int side = qMax(0, event->size().height() - 12);
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const int width = it.key() == kStreamId ? static_cast<int>(side * 1.63) : side;
        it.value()->setFixedSize(width, side);
    }
}
