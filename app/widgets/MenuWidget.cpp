/*
 * Builds the program's pop-up menus and sizes them to their texts. A static factory creates a
 * menu, fills it through addActionItem, addIconItem or addListWidget, and returns it. Action
 * entries carry an id in their data, by which getAction finds them and listeners tell choices
 * apart. The width is fixed and only grows as entries arrive, so room for icons is added last. The
 * area-code menu embeds a list instead, and its choice leaves through sendSelectItem.
 */
#include "MenuWidget.h"

#include "AppLook.h"
#include "BaseListWidget.h"
#include "FileUtils.h"
#include "GroupManager.h"
#include "LiveTool.h"
#include "ProxyStyle.h"
#include "ResUtils.h"
#include "SdkManager.h"
#include "win_device_config.h"

#include <QActionGroup>
#include <QActionEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {

// The picture's shape in one colour.
QPixmap tinted(const QPixmap& source, const QColor& colour)
{
    // The copy detaches when painted on, so the source stays as it was. SourceIn keeps each
    // pixel's alpha and replaces its colour, which preserves smooth edges. A null picture is
    // returned early because a painter cannot open on it.
    QPixmap result = source;
    if (result.isNull())
        return result;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), colour);
    return result;
}

} // namespace
#include <QtMath>

namespace {

// Both the starting width and the mark by which widenForIcons tells whether a text has widened the
// menu.
const int kMenuWidth = 158;

// An entry's text is 16 px (the menu style sheet).
int textWidth(const QString& text)
{
    QFont font;
    font.setPixelSize(16);
    return AppLook::textWidth(QFontMetrics(font), text);
}

// The sub-menu arrow: 16 px, 10 px from the entry's right edge (the menu
// style sheet). The entry's paddings (30 + 20 of the 50 an entry adds to its
// text) then leave 12 px between the text and the arrow.
constexpr int kArrowRoom = 16 + 10;

// The kit's style with larger menu icons, for the speed menu.
class SpeedMenuStyle : public ProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        if (metric == PM_SmallIconSize)
            return 24;
        return ProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

MenuWidget::MenuWidget(QWidget* parent) : QMenu(parent)
{
    // A fixed width keeps QMenu from sizing itself to its entries, so the methods that add entries
    // have to widen the menu themselves.
    setFixedWidth(kMenuWidth);
    // Opaque: a translucent window shows its clear pixels black where no
    // compositing manager runs (a bare X server, many plain window managers),
    // a thick black frame round the menu. The margin is painted white with a
    // soft grey edge instead.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    m_actionGroup = new QActionGroup(this);
}

void MenuWidget::widenTo(int width)
{
    if (width > this->width())
        setFixedWidth(width);
}

void MenuWidget::widenForIcons()
{
    // Call this once, after the last entry: a second call would add another 22 px to a widened
    // menu. A menu of 170 becomes 192, while one still at 158 stays as it is.
    if (width() > kMenuWidth)
        setFixedWidth(width() + 22);
}

QAction* MenuWidget::addActionItem(const QString& text, const QVariant& data)
{
    const int w = textWidth(text);
    // At the default 158, a text of 110 px still fits (110 + 48 = 158); one of 111 px widens the
    // menu to 161.
    if (w + 48 > width())
        setFixedWidth(w + 50);
    auto* action = new QAction(text, this);
    action->setData(data);
    m_actionGroup->addAction(action);
    addAction(action);
    return action;
}

void MenuWidget::actionEvent(QActionEvent* event)
{
    QMenu::actionEvent(event);
    if (event->type() == QEvent::ActionRemoved)
        return;
    QAction* action = event->action();
    if (!action || !action->menu() || action->isSeparator())
        return;
    // Setting a submenu on an action already in the menu arrives here as a change event, so the
    // factories can call setMenu after addActionItem. A 100 px text, which fits as a plain entry,
    // needs 100 + 50 + 26 = 176 with the arrow.
    const int need = textWidth(action->text()) + 50 + kArrowRoom;
    if (need > width())
        setFixedWidth(need);
}

QAction* MenuWidget::addIconItem(const QString& text, const QVariant& data, const QString& iconName)
{
    // The width is worked out from the text alone here; the factory makes up for the icons with
    // widenForIcons.
    QAction* action = addActionItem(text, data);
    QIcon icon;
    ResUtils::addIconPictures(icon, iconName, Normal, QIcon::Normal);
    ResUtils::addIconPictures(icon, iconName, Hover, QIcon::Active);
    action->setIcon(icon);
    return action;
}

void MenuWidget::addListWidget(QListWidget* list)
{
    if (!list)
        return;
    m_listWidget = list;
    auto* action = new QWidgetAction(this);
    // The widget action takes ownership of the list, so the list goes with the menu.
    action->setDefaultWidget(list);
    addAction(action);
    widenTo(list->width() + 11);
    // The signal also comes when a selection is cleared; the menu then hides but nothing is
    // emitted. The menu is hidden before the choice is sent, so receivers run with the pop-up
    // closed.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        hide();
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (list->count() > 0 && !selected.isEmpty())
            emit sendSelectItem(selected.first());
    });
}

QListWidget* MenuWidget::listWidget() const
{
    return m_listWidget;
}

QAction* MenuWidget::getAction(const QVariant& data) const
{
    // These are this menu's own entries only; those inside a submenu have to be looked up on the
    // submenu.
    const QList<QAction*> all = actions();
    for (QAction* action : all) {
        if (action->data() == data)
            return action;
    }
    return nullptr;
}

void MenuWidget::setActionEnable(const QVariant& data, bool enable)
{
    if (QAction* action = getAction(data))
        action->setEnabled(enable);
}

void MenuWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const int m = m_shadowWidth;
    // The rings run from the inside out, fading as they go: with a width of 5 the insets 5, 4, 3,
    // 2, 1 get alpha 150, 82, 55, 33, 15. The lower bound keeps alpha valid if a larger width
    // drives the formula below zero.
    for (int i = 0; i < m; ++i) {
        QColor color("#BBBBBB");
        color.setAlpha(qBound(1, int(150 - 30 * qSqrt(m * i)), 225));
        p.setPen(color);
        const int inset = m - i;
        p.drawRoundedRect(QRect(inset, inset, width() - 2 * inset, height() - 2 * inset), 6, 6);
    }
    // QMenu opens its own painter on this widget, and only one may be active at a time.
    p.end();
    QMenu::paintEvent(event);
}

MenuWidget* MenuWidget::getUserMenu(QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    menu->addActionItem(tr("wrap_title_account_information"), 1);
    menu->addActionItem(tr("btn_text_sign_out"), 2);
    return menu;
}

MenuWidget* MenuWidget::getRecordDownloadTypeMenu(QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    menu->addActionItem(tr("menu_item_time_slot_download"), 1);
    menu->addActionItem(tr("menu_item_event_download"), 2);
    menu->addActionItem(tr("menu_item_download_details"), 3);
    return menu;
}

MenuWidget* MenuWidget::getEventTypeMenu(const QString& deviceId, QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    const std::vector<win::DeviceEventTypeInfo> types = win_getDeviceEventInfoList(deviceId.toStdString());
    for (const win::DeviceEventTypeInfo& type : types) {
        if (type.flag)
            menu->addActionItem(QString::fromStdString(type.name), type.eventType);
    }
    // Added whatever the device reports, so the menu has an entry even when no type is flagged.
    menu->addActionItem(tr("menu_item_all_events"), -1);
    return menu;
}

MenuWidget* MenuWidget::getGroupMenu(int groupId, QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    if (groupId <= GroupManager::getDefaultGroupId()) {
        menu->addActionItem(tr("title_share_device"), 54);
        return menu;
    }
    menu->addActionItem(tr("menu_item_edit"), 55);
    menu->addActionItem(tr("title_share_device"), 54);
    menu->addActionItem(tr("menu_item_delete"), 56);
    return menu;
}

MenuWidget* MenuWidget::getDeviceMenu(QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    menu->clear();
    menu->addActionItem(tr("menu_item_rename"), 50);
    QAction* move = menu->addActionItem(tr("menu_item_move_group"), 0);
    // The submenu goes with this menu: the tree makes one device menu per
    // right-click, and a parentless submenu would outlive each of them.
    MenuWidget* groups = getGroupListMenu(nullptr);
    // Passing the flags keeps the submenu a pop-up window; setParent with the parent alone would
    // reset them and turn it into an embedded child.
    groups->setParent(menu, groups->windowFlags());
    move->setMenu(groups);
    menu->addActionItem(tr("menu_item_video_playback"), 52);
    menu->addActionItem(tr("title_share_device"), 53);
    return menu;
}

MenuWidget* MenuWidget::getGroupListMenu(QWidget* parent)
{
    Q_UNUSED(parent)
    auto* menu = new MenuWidget();
    const QList<GroupInfo> groups = GroupManager::getInstance()->getGroupList();
    for (const GroupInfo& group : groups)
        menu->addActionItem(group.name, group.id);
    // Sizing lays the entries out, which finding an entry by its point needs.
    menu->adjustSize();
    // The point lies near the top left, where the first entry is expected, so this depends on the
    // menu's paddings. With no groups there is no action there, and null leaves the menu without a
    // default.
    menu->setDefaultAction(menu->actionAt(QPoint(10, 10)));
    return menu;
}

MenuWidget* MenuWidget::getLightModeMenu(const QString& deviceId, QWidget* parent)
{
    SdkManager* sdk = SdkManager::getInstance();
    QList<QPair<int, QString>> modes;
    // The lamp is asked about first, so a device with both a lamp and an infrared LED gets the
    // lamp's modes. Ids 1 and 2 mean different things in the two lists, so a choice can only be
    // read together with the device's kind.
    if (sdk->isHasLamp(deviceId)) {
        modes = {{0, tr("tooltip_menu_item_smart_mode")},
                 {1, tr("tooltip_menu_item_smart_infrared_mode")},
                 {2, tr("tooltip_menu_item_full_color_mode")}};
    } else if (sdk->isHasIrLed(deviceId)) {
        modes = {{0, tr("tooltip_menu_item_smart_mode")},
                 {2, tr("tooltip_menu_item_force_close_mode")},
                 {1, tr("tooltip_menu_item_forced_infrared_mode")}};
    } else {
        // Callers have to allow for null: no menu is made when there is nothing to choose.
        return nullptr;
    }
    auto* menu = new MenuWidget(parent);
    for (const auto& mode : modes)
        menu->addActionItem(mode.second, mode.first);
    return menu;
}

MenuWidget* MenuWidget::getTimeAxisTypeMenu(QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    const QList<QPair<int, QString>> spans = {
        {30, QStringLiteral("30min")}, {60, QStringLiteral("1h")},   {120, QStringLiteral("2h")},
        {360, QStringLiteral("6h")},   {720, QStringLiteral("12h")}, {1440, QStringLiteral("24h")},
    };
    for (const auto& span : spans)
        menu->addActionItem(span.second, span.first);
    return menu;
}

MenuWidget* MenuWidget::getSplitScreenMenu(QWidget* parent, int offset)
{
    auto* menu = new MenuWidget(parent);
    const QList<QPair<int, QString>> splits = {
        {1, tr("tooltip_menu_item_one_way")},      {4, tr("tooltip_menu_item_four_way")},
        {8, tr("tooltip_menu_item_eight_way")},    {9, tr("tooltip_menu_item_nine_way")},
        {16, tr("tooltip_menu_item_sixteen_way")}, {25, tr("tooltip_menu_item_twentyfive_way")},
    };
    // The offset goes into the id but not into the icon name: with offset 57 the four-way entry
    // has id 61 and icon menu_split_4.
    for (const auto& split : splits)
        menu->addIconItem(split.second, offset + split.first, QStringLiteral("menu_split_%1").arg(split.first));
    menu->widenForIcons();
    return menu;
}

MenuWidget* MenuWidget::getReviewViewMenu(QWidget* parent)
{
    auto* menu = new MenuWidget(parent);
    menu->clear();
    menu->addIconItem(tr("menu_item_volume"), LiveTool::Voice, QStringLiteral("menu_voice"));
    menu->addIconItem(tr("menu_item_video_playback"), LiveTool::Replay, QStringLiteral("menu_playback"));
    // The split entry opens its submenu; the submenu belongs to this menu.
    QAction* split = menu->addIconItem(tr("menu_item_split_switching"), 0, QStringLiteral("menu_split"));
    // A choice in the submenu is also reported by this menu's triggered signal. The split ids run
    // from 58 to 82, clear of the other LiveTool ids, which end at 21, so one switch can handle
    // both.
    split->setMenu(getSplitScreenMenu(menu, LiveTool::SplitBase));
    menu->addIconItem(tr("menu_item_image_flip"), LiveTool::Flip, QStringLiteral("menu_flip"));
    menu->addIconItem(tr("menu_item_video_recording"), LiveTool::Record, QStringLiteral("menu_record"));
    menu->addIconItem(tr("menu_item_ptz"), LiveTool::Ptz, QStringLiteral("menu_ptz"));
    menu->widenForIcons();
    return menu;
}

MenuWidget* MenuWidget::getSpeedTypeMenu(QWidget* parent, bool eventIcons)
{
    auto* menu = new MenuWidget(parent);
    // Its icons are drawn 24 px, not the menus' 16: in 16 px the stacked
    // "1/4x" has figures 5 px high.
    auto* style = new SpeedMenuStyle();
    // setStyle does not take ownership, so the style is parented to the menu to be deleted with
    // it.
    style->setParent(menu);
    menu->setStyle(style);
    const QString icon = eventIcons ? QStringLiteral("event_play_speed_%1") : QStringLiteral("bom_speed_%1");
    // Ids are the speed times four, which keeps quarter speed a whole number: 1 is 1/4x, 4 is
    // normal and 32 is 8x.
    const QList<QPair<int, QString>> speeds = {
        {1, tr("tooltip_menu_item_quarter_speed")},       {2, tr("tooltip_menu_item_half_speed")},
        {4, tr("tooltip_menu_item_normal_double_speed")}, {8, tr("tooltip_menu_item_double_speed")},
        {16, tr("tooltip_menu_item_four_speed")},         {32, tr("tooltip_menu_item_eight_speed")},
    };
    for (const auto& speed : speeds) {
        QAction* action = menu->addIconItem(speed.second, speed.first, icon.arg(speed.first));
        // The speed glyphs are drawn white for the dark tool bars; on the
        // menu's white they take the menu's icon grey.
        QIcon onWhite;
        const QString name = icon.arg(speed.first);
        // Both picture sizes go into one icon, so QIcon can pick the one that suits the screen's
        // scale. The highlighted look is the same normal picture in another tint.
        for (const QPixmap& picture :
             {ResUtils::getIconPixmap(name, Normal), ResUtils::getIconPixmapAt2x(name, Normal)}) {
            onWhite.addPixmap(tinted(picture, QColor("#666666")));
            onWhite.addPixmap(tinted(picture, QColor("#5A80E5")), QIcon::Active);
        }
        // Replaces the untinted icon that addIconItem has just set.
        action->setIcon(onWhite);
    }
    menu->widenForIcons();
    return menu;
}

MenuWidget* MenuWidget::getAreaCodeMenu(QWidget* parent)
{
    return getAreaCodeMenu(parent, FileUtils::getAreaCodeList());
}

MenuWidget* MenuWidget::getAreaCodeMenu(QWidget* parent, const QStringList& lines)
{
    auto* menu = new MenuWidget(parent);
    auto* list = new BaseListWidget(menu);
    list->setMenuItemStyle();
    list->setFixedSize(200, 600);
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (const QString& line : lines) {
        // Keeping empty parts makes the count exact: "Name+86" gives two parts and the data "+86",
        // "+86" alone passes with an empty name, and a line with no plus or with two is skipped.
        const QStringList parts = line.split(QLatin1Char('+'), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        auto* item = new QListWidgetItem(line, list);
        item->setData(Qt::UserRole, QStringLiteral("+") + parts.at(1));
        widest = qMax(widest, fm.boundingRect(line).width() + 60);
    }
    // 200 px is the least width; a longest line of 180 px makes the list 240. This has to come
    // before addListWidget, which reads the list's width and would make the menu 251.
    if (list->width() < widest)
        list->setFixedWidth(widest);
    menu->addListWidget(list);
    return menu;
}
