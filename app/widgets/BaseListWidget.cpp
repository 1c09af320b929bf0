/*
 * Keeps widget rows addressed by a key in each item's Qt::UserRole data, and dresses the list with
 * Qt style sheets. Lookups walk the rows from the top, so their cost grows with the row count and
 * a duplicate key reaches just the first match. The constructor installs the base sheet; a style
 * preset replaces the sheet whole, so the last one called wins.
 */
#include "BaseListWidget.h"

namespace {

const char kPlainList[] = "QListView{border:none;background:transparent;}";
const char kNoHover[] = "QListView::item:hover{background:transparent;}";
// Qt reads eight hex digits as #AARRGGBB, so the tint has alpha 0x25, 37 of 255, or about 15
// percent.
const char kBlueHover[] = "QListView::item:hover{background:#255A80E5;}";
const char kSelectedActive[] = "QListView::item:selected:active{background:transparent;}";

// A row of `height` px with a 1 px bottom line.
QString linedRow(int height)
{
    return QStringLiteral("QListView::item{height:%1px;background:transparent;margin:0px;padding:0px;"
                          "border-bottom:1px solid #DDDDDD;}")
        .arg(height);
}

} // namespace

BaseListWidget::BaseListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setStyleSheet(baseStyleSheet());
    // Rows can be far taller than a text line, 274 px in one preset; scrolling by item would jump
    // a whole row at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

QString BaseListWidget::baseStyleSheet()
{
    const QStringList rules = {
        QLatin1String(kPlainList),
        QStringLiteral("QListView::item{background:transparent;margin:0px;padding:0px}"),
        QLatin1String(kNoHover),
        QLatin1String(kSelectedActive),
        QStringLiteral("QScrollBar{background:transparent;}"),
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:0px 0px 0px 0px;border:none;"
                       "border-radius:0px;}"),
        QStringLiteral("QScrollBar::handle:vertical{border:none;border-radius:3px;background:#99D2D2D2;"
                       "max-width:6px;}"),
        QStringLiteral("QScrollBar::handle:vertical:hover{border:none;border-radius:3px;background:#AAAAAA;"
                       "max-width:6px;}"),
        QStringLiteral("QScrollBar::handle:vertical:pressed{border:none;border-radius:3px;background:#AAAAAA;"
                       "max-width:6px;}"),
        QStringLiteral("QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"),
        QStringLiteral("QScrollBar:add-line:vertical, QScrollBar::sub-line:vertical{width:0px;height:0px;}"),
    };
    // The separator only has to be white space, as each rule closes with its own brace.
    return rules.join(QLatin1Char('\t'));
}

// A key already in use is not refused: the second row is added, and lookups return whichever of
// the two stands higher.
void BaseListWidget::addWidget(QWidget *widget, const QVariant &key, int index)
{
    auto *item = new QListWidgetItem();
    if (index == -1)
        addItem(item);
    else
        insertItem(index, item);
    item->setData(Qt::UserRole, key);
    // Comes after the insertion, because the view attaches a widget through the item's index,
    // which an item outside a list does not have. The view then owns the widget.
    setItemWidget(item, widget);
}

void BaseListWidget::removeWidget(const QVariant &key)
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *it = item(row);
        if (QVariant(it->data(Qt::UserRole).toString()) == key) {
            // Needs the live item to find the row, so it precedes the delete; the view disposes of
            // the widget it held there.
            setItemWidget(it, nullptr);
            // Deleting an item also takes it out of its list. The rows below move up by one, so
            // the loop must not go on with the old row number.
            delete it;
            return;
        }
    }
}

bool BaseListWidget::hasItem(const QVariant &key) const
{
    return getItem(key) != nullptr;
}

QListWidgetItem *BaseListWidget::getItem(const QVariant &key) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(Qt::UserRole) == key)
            return item(row);
    }
    return nullptr;
}

// Null means either that no row has the key or that the row carries no widget.
QWidget *BaseListWidget::getItemWidget(const QVariant &key) const
{
    QListWidgetItem *it = getItem(key);
    return it ? itemWidget(it) : nullptr;
}

// Keys come in row order with duplicates kept; an empty list gives an empty result.
QList<QVariant> BaseListWidget::getAllData() const
{
    QList<QVariant> keys;
    for (int row = 0; row < count(); ++row)
        keys.append(item(row)->data(Qt::UserRole));
    return keys;
}

// The new sheet displaces the base one, scroll bar rules included. A true `selectable` leaves the
// selection mode as it is, so it does not bring selection back after a preset that turned it off.
void BaseListWidget::applyRowPreset(const QString &listRule, const QString &itemRule, const QString &hoverRule,
                                    bool selectable)
{
    setStyleSheet(QStringList({listRule, itemRule, hoverRule, QLatin1String(kSelectedActive)})
                      .join(QLatin1Char('\t')));
    if (!selectable)
        setSelectionMode(QAbstractItemView::NoSelection);
}

void BaseListWidget::setTourListStyle()
{
    applyRowPreset(QStringLiteral("QListView{border:1px solid #DDDDDD;background:transparent;}"), linedRow(49),
                   QLatin1String(kNoHover), true);
}

void BaseListWidget::setAccountSharingStyle()
{
    applyRowPreset(QLatin1String(kPlainList),
                   QStringLiteral("QListView::item{height:62px;background:transparent;margin:0px;padding:0px;"
                                  "border-bottom:2px;}"),
                   QLatin1String(kNoHover), true);
}

// Hovering tints a row, but selection is off, so a click leaves no row selected.
void BaseListWidget::setDownloadDetailsStyle()
{
    applyRowPreset(QLatin1String(kPlainList), linedRow(80), QLatin1String(kBlueHover), false);
}

void BaseListWidget::setTranscodeItemStyle()
{
    applyRowPreset(QLatin1String(kPlainList), linedRow(120), QLatin1String(kBlueHover), false);
}

void BaseListWidget::setAlarmEventItemStyle()
{
    applyRowPreset(QLatin1String(kPlainList), linedRow(60), QLatin1String(kBlueHover), false);
}

void BaseListWidget::setNoticeEventItemStyle()
{
    applyRowPreset(QLatin1String(kPlainList), linedRow(110), QLatin1String(kNoHover), false);
}

void BaseListWidget::setVoiceCallItemStyle()
{
    applyRowPreset(QLatin1String(kPlainList),
                   QStringLiteral("QListView::item{height:274px;background:transparent;margin:2px;padding:0px;"
                                  "border-bottom:0px solid #DDDDDD;}"),
                   QLatin1String(kNoHover), false);
}

// The later margin-bottom overrides the shorthand for the lower edge: 2 px on three sides and 10
// px below.
void BaseListWidget::setFaceCaptureItemStyle()
{
    applyRowPreset(QLatin1String(kPlainList),
                   QStringLiteral("QListView::item{height:86px;background:transparent;margin:2px;margin-bottom:10px;"
                                  "padding:0px;border:0px solid #DDDDDD;}"),
                   QLatin1String(kNoHover), false);
}

// Sets its sheet directly, since its rules for the selected, checked and disabled states do not
// fit the three slots of applyRowPreset. The selection mode stays untouched.
void BaseListWidget::setMenuItemStyle()
{
    const QStringList rules = {
        QLatin1String(kPlainList),
        QStringLiteral("QListView::item{font-size:16px;color:#666666;padding:0px 20px 0px 20px;height:40px;"
                       "margin:0px;background:transparent}"),
        QStringLiteral("QListView::item:selected{color:#5A80E5;background:#F4F7FF;}"),
        QStringLiteral("QListView::item:hover{color:#5A80E5;background:#F4F7FF}"),
        QStringLiteral("QListView::item:checked{color:#5A80E5;background:#F4F7FF}"),
        QStringLiteral("QListView::item:disabled{color:#7FAAAAAA;background:transparent;}"),
        QLatin1String(kSelectedActive),
    };
    setStyleSheet(rules.join(QLatin1Char('\t')));
}
