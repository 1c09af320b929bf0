/*
 * Sets the look that widgets inherit from the application and supplies the text measure they size
 * themselves by. The style sheet is joined from separate pieces, with icon paths and some colours
 * filled in from ResUtils. elidedText() cuts by textWidth(), so a text that fits by that measure
 * comes back whole.
 */
#include "AppLook.h"

#include "ProxyStyle.h"
#include "ResUtils.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>

void AppLook::installStyle()
{
    QApplication::setStyle(new ProxyStyle());
}

void AppLook::initStyleSheet()
{
    // A default-made QFont takes the current application font, so a family set earlier by
    // loadApplicationFont() survives and only the size is set here.
    QFont font;
    font.setPixelSize(16);
    QApplication::setFont(font);

    QPalette palette;
    const QBrush white(ResUtils::getColor(Color11));
    const QBrush text(ResUtils::getColor(Color1));
    // QPalette::All covers the active, inactive and disabled groups, so these roles look alike in
    // all three.
    palette.setBrush(QPalette::All, QPalette::Window, white);
    palette.setBrush(QPalette::All, QPalette::Base, white);
    palette.setBrush(QPalette::All, QPalette::WindowText, text);
    palette.setBrush(QPalette::All, QPalette::BrightText, text);
    palette.setBrush(QPalette::All, QPalette::Text, text);
    palette.setBrush(QPalette::All, QPalette::ButtonText, text);
    QApplication::setPalette(palette);

    qApp->setStyleSheet(globalStyleSheet());
}

bool AppLook::loadApplicationFont(const QString& folder)
{
    const QString path = folder + QStringLiteral("/Font/korvane.ttf");
    if (!QFileInfo::exists(path)) {
        qWarning().noquote() << QStringLiteral("加载字体文件失败！") + path;
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(16);
        QApplication::setFont(font);
        return false;
    }
    // addApplicationFont() returns -1 for a file it can't load, and that id has no families, so
    // the one test below covers both failures.
    const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
    if (families.isEmpty())
        return false;
    QFont font(families.first());
    font.setPixelSize(16);
    QApplication::setFont(font);
    return true;
}

QString AppLook::getCheckBoxStyle()
{
    // The two paths go into a single arg() call, which fills both places in one pass; a "%1"
    // inside a path would not be replaced in turn.
    return QStringLiteral("QCheckBox{font-size:14px}"
                          "QCheckBox::indicator{width:16px;height:16px;}"
                          "QCheckBox::indicator:unchecked{image:url(%1);}"
                          "QCheckBox::indicator:checked{image:url(%2);}")
        .arg(ResUtils::getIconPath(QStringLiteral("btn_unchecked"), Normal),
             ResUtils::getIconPath(QStringLiteral("btn_checkedBox"), Normal));
}

QString AppLook::getComboBoxStyle()
{
    // The first colour serves twice, as the border of the box and of its list; the two icons are
    // the arrow closed and open.
    return QStringLiteral("QComboBox{color:#333333;border:1px solid %1;border-radius:4px;background:transparent;"
                          "padding-left:10px;padding-right:10;}"
                          "QComboBox::down-arrow{margin-right:15px;width:18px;height:18px;border-image:url(%2);}"
                          "QComboBox::down-arrow:on{width:18px;height:18px;border-image:url(%3);}"
                          "QComboBox::drop-down{background:transparent;}"
                          "QComboBox::down-arrow:!Enabled{border-image:none;}"
                          "QListView{border:1px solid %1;}"
                          "QListView::item{color:#666666;background:#FFFFFF;height:36px;padding-left:10px;}"
                          "QListView::item:hover,QListView::item:selected:active{color:#5A80E5;background:#F4F7FF;}")
        .arg(ResUtils::getColor(Color16).name(), ResUtils::getIconPath(QStringLiteral("combobox_arrow"), Normal),
             ResUtils::getIconPath(QStringLiteral("combobox_arrow_checked"), Normal));
}

QString AppLook::getScrollBarStyle()
{
    // Eight-digit colours start with the alpha: 99 in #99D2D2D2 is 153 of 255, a handle 60% opaque
    // that turns solid grey under the mouse. The sized rules are for vertical bars only; a
    // horizontal one needs its own, as BaseDialog gives its body.
    return QStringLiteral(
        "QScrollBar{background:#FFFFFF;}"
        "QScrollBar:vertical{background:transparent;width:6px;margin:0px;border:none;border-radius:0px;}"
        "QScrollBar::handle:vertical{border:none;border-radius:3px;background:#99D2D2D2;max-width:6px;}"
        "QScrollBar::handle:vertical:hover{border:none;border-radius:3px;background:#AAAAAA;max-width:6px;}"
        "QScrollBar::handle:vertical:pressed{border:none;border-radius:3px;background:#AAAAAA;max-width:6px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{width:0px;height:0px;}");
}

QString AppLook::getLabelBarStyle()
{
    // Adds no rule to the joined sheet.
    return QString();
}

QString AppLook::getMenuStyle()
{
    // The indicator has no width, so a checked item is told from the others by its text colour and
    // background alone.
    return QStringLiteral(
        "QMenu{background:#FFFFFF;margin:4px;padding-top:6px;padding-bottom:6px;border-radius:6px;}"
        "QMenu::item{font-size:16px;color:#666666;padding:0px 20px 0px 30px;height:40px;margin:0px;"
        "background:transparent;}"
        "QMenu::item:selected,QMenu::item:hover,QMenu::item:checked{color:#5A80E5;background:#F4F7FF;}"
        "QMenu::item:disabled{color:#7FAAAAAA;background:transparent;}"
        "QMenu::icon{left:10px;}"
        "QMenu::right-arrow,QMenu::right-arrow:hover,QMenu::right-arrow:selected"
        "{image:url(:/Icon/Icon/Normal/arrow_right.png);right:10px;}"
        "QMenu::indicator{width:0px;height:1px;}");
}

QString AppLook::getTreeWidgetStyle()
{
    return QStringLiteral("QTreeView{border:none;background:#FFFFFF;}"
                          "QTreeView::item{height:46px;color:#666666;margin:0px;background:transparent;}");
}

QString AppLook::getToolTipStyle()
{
    return QStringLiteral("QToolTip{line-height:30px;border:none;margin:1px;padding:3px;font-size:12px;"
                          "background-color:#E0FFFFFF;color:#666666;}");
}

QString AppLook::getSliderStyle()
{
    // The handle's margin of -4px lets it stand out of the groove on both sides: 4 + 6 + 4 gives
    // its height of 14. The radius of 7, half of that, makes it round.
    return QStringLiteral("QSlider::groove:horizontal{ height:6px; border:0px solid transparent;}"
                          "QSlider::handle{ background:#5A80E5;width:14px;height:14px; margin:-4px 0px; "
                          "border-radius: 7px;}"
                          "QSlider::add-page:horizontal{ background: #F4F7FF; border: 0px solid transparent; "
                          "border-radius: 3px;}"
                          "QSlider::sub-page:horizontal{ background: #5A80E5; border: 0px solid transparent; "
                          "border-radius: 3px;}");
}

QString AppLook::globalStyleSheet()
{
    // Between equally specific rules the later one wins, so moving a piece can change the look.
    return getCheckBoxStyle() + getComboBoxStyle() + getScrollBarStyle() + getLabelBarStyle() + getMenuStyle()
           + getTreeWidgetStyle() + getToolTipStyle() + getSliderStyle();
}

int AppLook::textWidth(const QFontMetrics& metrics, const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Ink may start right or left of the origin. Starting at 2 and 10 wide, it ends at 12, which
    // right() + 1 gives; starting at -1, it ends at 9 but still needs its full width of 10.
    const QRect ink = metrics.boundingRect(text);
    return qMax(metrics.horizontalAdvance(text), qMax(ink.right() + 1, ink.width()));
}

QString AppLook::elidedText(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width)
{
    if (mode == Qt::ElideNone || textWidth(metrics, text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // With this passed, the bare ellipsis is a result that fits, which the loop below relies on to
    // end.
    if (textWidth(metrics, ellipsis) > width)
        return QString();
    // Characters kept before and after the ellipsis.
    int head = mode == Qt::ElideLeft ? 0 : (mode == Qt::ElideRight ? text.size() : text.size() / 2);
    // Together head and tail cover the whole text at first: seven characters cut in the middle
    // start as 3 and 4.
    int tail = text.size() - head;
    QString shown;
    // The whole text is known to be too wide, so one character goes before the first measuring. In
    // the middle mode "abcdefg" gives "abc…efg", then "ab…efg", until the width is met.
    do {
        // From the side that is cut; in the middle from the longer side, so
        // both ends stay about as long.
        if (mode == Qt::ElideRight || (mode == Qt::ElideMiddle && head >= tail))
            --head;
        else
            --tail;
        // A surrogate pair is kept or cut whole.
        if (head > 0 && text.at(head - 1).isHighSurrogate())
            --head;
        // The tail begins at size() - tail; a low surrogate there has just lost its first half.
        if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
            --tail;
        // At worst both counts reach zero and the ellipsis stands alone.
        shown = text.left(head) + ellipsis + text.right(tail);
    } while (head + tail > 0 && textWidth(metrics, shown) > width);
    return shown;
}
