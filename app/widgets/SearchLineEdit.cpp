/*
 * Ties the inner field to its two icon buttons: the trailing one empties the text, the leading one
 * emits it through sendAccept, and focus changes drive both icons and the selection. Focus events
 * come in by two ways, the event filter on the inner field and the frame's own handlers; both end
 * in onFocusChange, which hands them to setFocusLook unless a pop-up caused them.
 */
#include "SearchLineEdit.h"

#include "IconButton.h"

#include <QFocusEvent>
#include <QLineEdit>

SearchLineEdit::SearchLineEdit(QWidget* parent) : LineEditFrame(parent)
{
    setBorderType(RoundRect);
    setHeadIcon(QStringLiteral("search_icon"), QString());
    setIcon(QStringLiteral("search_clear"), QString());
    // Without a focus policy the icons leave the focus in the field when clicked, so a click
    // neither switches the look off nor interrupts typing.
    m_headIcon->setFocusPolicy(Qt::NoFocus);
    m_iconButton->setFocusPolicy(Qt::NoFocus);
    m_headIcon->setToolTip(tr("btn_text_tooltip_search_content"));
    m_iconButton->setToolTip(tr("btn_text_tooltip_clear_content"));
    connect(m_iconButton, &QPushButton::clicked, this, &SearchLineEdit::onClearBtnClicked);
    connect(this, &LineEditFrame::sendHeadIconClicked, this, &SearchLineEdit::onHeadIconClicked);
    setFocusProxy(m_lineEdit);
    m_lineEdit->installEventFilter(this);
}

void SearchLineEdit::onClearBtnClicked()
{
    m_lineEdit->clear();
}

void SearchLineEdit::onHeadIconClicked()
{
    emit sendAccept(text());
}

void SearchLineEdit::setFocusLook(bool focused)
{
    if (focused) {
        m_lineEdit->selectAll();
        m_headIcon->setIconName(QStringLiteral("search_icon_checked"), QString());
        m_iconButton->setIconName(QStringLiteral("search_clear_checked"), QString());
    } else {
        m_headIcon->setIconName(QStringLiteral("search_icon"), QString());
        m_iconButton->setIconName(QStringLiteral("search_clear"), QString());
    }
}

bool SearchLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        onFocusChange(*static_cast<QFocusEvent*>(event));
    // The filter only looks on: the base class decides whether the event goes on to the field.
    return LineEditFrame::eventFilter(watched, event);
}

void SearchLineEdit::focusInEvent(QFocusEvent* event)
{
    onFocusChange(*event);
    LineEditFrame::focusInEvent(event);
}

void SearchLineEdit::focusOutEvent(QFocusEvent* event)
{
    onFocusChange(*event);
    LineEditFrame::focusOutEvent(event);
}

void SearchLineEdit::onFocusChange(const QFocusEvent& event)
{
    // The suggestions' pop-up takes the focus while it is open and gives it
    // back as it closes, in the middle of typing: the field keeps its look,
    // and its text is not selected, or the next key would replace it.
    if (event.reason() == Qt::PopupFocusReason)
        return;
    setFocusLook(event.gotFocus());
}
