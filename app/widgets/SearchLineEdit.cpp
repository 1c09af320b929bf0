#include "SearchLineEdit.h"

#include "IconButton.h"

#include <QEvent>
#include <QLineEdit>

SearchLineEdit::SearchLineEdit(QWidget* parent) : LineEditFrame(parent)
{
    setBorderType(RoundRect);
    setHeadIcon(QStringLiteral("search_icon"), QString());
    setIcon(QStringLiteral("search_clear"), QString());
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
    if (watched == m_lineEdit) {
        if (event->type() == QEvent::FocusIn)
            setFocusLook(true);
        else if (event->type() == QEvent::FocusOut)
            setFocusLook(false);
    }
    return LineEditFrame::eventFilter(watched, event);
}

void SearchLineEdit::focusInEvent(QFocusEvent* event)
{
    setFocusLook(true);
    LineEditFrame::focusInEvent(event);
}

void SearchLineEdit::focusOutEvent(QFocusEvent* event)
{
    setFocusLook(false);
    LineEditFrame::focusOutEvent(event);
}
