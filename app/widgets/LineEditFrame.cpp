#include "LineEditFrame.h"

#include "AppLook.h"
#include "IconButton.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <functional>

namespace {

IconButton* smallIcon(QWidget* parent)
{
    auto* button = new IconButton(parent);
    button->setFixedSize(16, 16);
    button->setIconSize(16, 16);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Fits the path shown again whenever the edit's own width changes, which
// the frame's layout does without resizing the frame (an icon shown or
// hidden).
class EditResizeWatch : public QObject
{
public:
    EditResizeWatch(QObject* parent, std::function<void()> onResize) : QObject(parent), m_onResize(std::move(onResize))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

// Holds the mouse grab of a widget until the next button release reaches it.
class GrabUntilRelease : public QObject
{
public:
    explicit GrabUntilRelease(QWidget* widget) : QObject(widget), m_widget(widget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_widget
            && (type == QEvent::MouseButtonRelease || type == QEvent::Hide || type == QEvent::UngrabMouse)) {
            if (QWidget::mouseGrabber() == m_widget)
                m_widget->releaseMouse();
            m_widget->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_widget;
};

// A press outside the open suggestions closes them and goes on to what it
// was aimed at in the field's window: a Search button beside the field
// searches at the first click, instead of only closing the list.
class SuggestionClickThrough : public QObject
{
public:
    SuggestionClickThrough(QWidget* popup, QWidget* field) : QObject(popup), m_popup(popup), m_field(field)
    {
        // Where the platform would replay the press itself, it does not: the
        // press goes on once.
        popup->setAttribute(Qt::WA_NoMouseReplay);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_popup || event->type() != QEvent::MouseButtonPress || !m_field)
            return false;
        auto* press = static_cast<QMouseEvent*>(event);
        if (m_popup->rect().contains(press->pos()))
            return false;
        const QPoint global = press->globalPos();
        m_popup->hide();
        QWidget* window = m_field->window();
        const QPoint inWindow = window->mapFromGlobal(global);
        if (!window->isVisible() || !window->rect().contains(inWindow))
            return true;
        QWidget* target = window->childAt(inWindow);
        if (!target)
            target = window;
        if (!target->isEnabled())
            return true;
        if (target->focusPolicy() & Qt::ClickFocus)
            target->setFocus(Qt::MouseFocusReason);
        QMouseEvent replay(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, press->button(),
                           press->buttons(), press->modifiers());
        // The release that ends this press goes where the press went, as
        // after any press: a button clicks when it is let go over it.
        QPointer<QWidget> pressed(target);
        QApplication::sendEvent(target, &replay);
        if (pressed && pressed->isVisible() && !QWidget::mouseGrabber() && !QApplication::activePopupWidget()) {
            pressed->grabMouse();
            pressed->installEventFilter(new GrabUntilRelease(pressed));
        }
        return true;
    }

private:
    QWidget* m_popup;
    QPointer<QWidget> m_field;
};

void setPaletteColor(QLineEdit* edit, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::All, role, color);
    edit->setPalette(palette);
}

} // namespace

LineEditFrame::LineEditFrame(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(36);
    setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignCenter);

    m_headIcon = smallIcon(this);
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_lineEdit->setStyleSheet(
        QStringLiteral("QLineEdit{background:transparent;border-width:0px;border:none;margin:0px}"));
    m_lineEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_iconButton = smallIcon(this);
    m_clearButton = smallIcon(this);
    m_clearButton->setIconName(QStringLiteral("search_clear"), QString());
    m_clearButton->hide();

    layout->addWidget(m_headIcon);
    layout->addWidget(m_lineEdit, 1);
    layout->addWidget(m_clearButton);
    layout->addWidget(m_iconButton);
    m_headIcon->hide();
    m_iconButton->hide();

    setStyleSheet(QStringLiteral("QFrame{padding:0px}"));
    m_lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    setPlaceholderTextColor(QColor("#999999"));

    // The whole text: a path shown elided is reported as the path.
    connect(m_lineEdit, &QLineEdit::textChanged, this, [this] { emit sendTextChanged(text()); });
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &LineEditFrame::sendEditingFinished);
    connect(m_iconButton, &QPushButton::clicked, this, &LineEditFrame::sendIconClicked);
    connect(m_headIcon, &QPushButton::clicked, this, &LineEditFrame::sendHeadIconClicked);
    connect(m_clearButton, &QPushButton::clicked, this, [this] { onClearBtnClicked(); });
}

LineEditFrame::~LineEditFrame()
{
    // A focused edit loses the focus while QWidget tears the frame down and
    // then reports editingFinished (and its focus-out to the filters) to an
    // object that is no longer a frame.
    m_lineEdit->disconnect(this);
    m_lineEdit->removeEventFilter(this);
}

QLineEdit* LineEditFrame::lineEdit() const
{
    return m_lineEdit;
}

IconButton* LineEditFrame::iconButton() const
{
    return m_iconButton;
}

IconButton* LineEditFrame::headIcon() const
{
    return m_headIcon;
}

IconButton* LineEditFrame::clearButton() const
{
    return m_clearButton;
}

QString LineEditFrame::text() const
{
    return m_pathDisplay ? m_fullText : m_lineEdit->text();
}

void LineEditFrame::setText(const QString& text)
{
    if (!m_pathDisplay) {
        m_lineEdit->setText(text);
        return;
    }
    m_fullText = text;
    setToolTip(text);
    fitPath();
}

QString LineEditFrame::shownText() const
{
    return m_lineEdit->text();
}

void LineEditFrame::setPathDisplay(bool on)
{
    if (on == m_pathDisplay)
        return;
    const QString whole = text();
    m_pathDisplay = on;
    if (on) {
        m_lineEdit->setReadOnly(true);
        m_lineEdit->installEventFilter(new EditResizeWatch(m_lineEdit, [this] { fitPath(); }));
        setText(whole);
    } else {
        delete m_lineEdit->findChild<EditResizeWatch*>(QString(), Qt::FindDirectChildrenOnly);
        setToolTip(QString());
        m_lineEdit->setText(whole);
    }
}

void LineEditFrame::fitPath()
{
    if (!m_pathDisplay)
        return;
    // QLineEdit keeps 2 px inside each side and one for its cursor; a text
    // wider than that scrolls, and the scrolled text is cut mid-glyph.
    const QMargins margins = m_lineEdit->textMargins();
    const int room = m_lineEdit->width() - margins.left() - margins.right() - 5;
    const QString shown = AppLook::elidedText(QFontMetrics(m_lineEdit->font()), m_fullText, Qt::ElideMiddle, room);
    if (shown != m_lineEdit->text())
        m_lineEdit->setText(shown);
    m_lineEdit->setCursorPosition(0);
}

void LineEditFrame::setEditEnabled(bool enabled)
{
    m_lineEdit->setReadOnly(!enabled);
    m_iconButton->setVisible(enabled);
}

void LineEditFrame::setBorderType(BorderType type)
{
    m_borderType = type;
}

LineEditFrame::BorderType LineEditFrame::borderType() const
{
    return m_borderType;
}

void LineEditFrame::setIcon(const QString& name, const QString& checkedName)
{
    m_iconButton->setIconName(name, checkedName);
    m_iconButton->show();
}

void LineEditFrame::setHeadIcon(const QString& name, const QString& checkedName)
{
    m_headIcon->setIconName(name, checkedName);
    m_headIcon->show();
}

void LineEditFrame::setIconSize(const QSize& size)
{
    for (IconButton* button : {m_iconButton, m_headIcon}) {
        button->setFixedSize(size);
        button->setIconSize(size);
    }
}

void LineEditFrame::setIconSize(int w, int h)
{
    setIconSize(QSize(w, h));
}

void LineEditFrame::setIconCheckable(bool checkable)
{
    m_iconButton->setCheckable(checkable);
}

void LineEditFrame::setTextColor(const QColor& color)
{
    setPaletteColor(m_lineEdit, QPalette::Text, color);
}

void LineEditFrame::setPlaceholderTextColor(const QColor& color)
{
    setPaletteColor(m_lineEdit, QPalette::PlaceholderText, color);
}

void LineEditFrame::setClearBtnVisible(bool visible)
{
    m_clearButton->setVisible(visible);
}

void LineEditFrame::setCompleter(const QStringList& list)
{
    auto* completer = new QCompleter(list, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(6);
    completer->popup()->setItemDelegate(new QStyledItemDelegate(completer->popup()));
    m_lineEdit->setCompleter(completer);
    // After the completer's own filter, so that it is asked first.
    completer->popup()->installEventFilter(new SuggestionClickThrough(completer->popup(), this));
}

void LineEditFrame::onClearBtnClicked()
{
    m_lineEdit->clear();
}

void LineEditFrame::keyPressEvent(QKeyEvent* event)
{
    QFrame::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries Qt::KeypadModifier, so only the main
    // Return or Enter key accepts.
    if (enter && event->modifiers() == Qt::NoModifier) {
        clearFocus();
        m_lineEdit->clearFocus();
        emit sendAccept(text());
    }
}

void LineEditFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_lineEdit->setFixedHeight(height() - 2);
}

void LineEditFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    if (m_borderType == NoBorder)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_borderColor, 1));
    // Half-pixel offsets keep the 1 px pen inside the frame: on the edge
    // itself, half of it would fall outside and the line would barely show.
    if (m_borderType == BottomLine)
        p.drawLine(QLineF(0, height() - 0.5, width(), height() - 0.5));
    else
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), m_borderRadius, m_borderRadius);
}
