/*
 * Puts one word-wrapped label in the centre of a fixed-size BaseDialog; setTipContent replaces the
 * text in that same label.
 */
#include "MsgTipDialog.h"

#include "BasicPushButton.h"

#include <QLabel>

MsgTipDialog::MsgTipDialog(const QString &title, const QString &content, QWidget *parent)
    : BaseDialog(title, parent)
{
    m_contentLabel = new QLabel(content, this);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_contentLabel->setMargin(20);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setStyleSheet(QStringLiteral("QLabel{color:#000000}"));
    setCentralWidget(m_contentLabel);
    // The size does not follow the text: a longer one set later wraps inside it.
    setFixedSize(590, 280);
    cancelBtn->setText(tr("btn_text_cancel"));
}

MsgTipDialog::MsgTipDialog(const QString &content, QWidget *parent)
    : MsgTipDialog(tr("wrap_title_warning"), content, parent)
{
}

void MsgTipDialog::setTipContent(const QString &content)
{
    m_contentLabel->setText(content);
}
