/*
 * Lays out a centred message above a retry button. It gives the button no action: an owner
 * connects to it, as DeviceListFailureView does.
 */
#include "FailureRetryView.h"

#include "BasicLabel.h"
#include "BasicPushButton.h"

#include <QVBoxLayout>

FailureRetryView::FailureRetryView(const QString& text, const QString& retryText, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    // This stretch and the one at the end share the spare height, keeping text and button in the
    // vertical middle.
    layout->addStretch();
    m_text = new BasicLabel(text, this);
    m_text->setFontSize(14);
    m_text->setTextColor(QColor("#666666"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    // The whole width: a line narrowed to its first guess would wrap into
    // more lines than its height holds.
    layout->addWidget(m_text);
    m_retryBtn = new BasicPushButton(this);
    m_retryBtn->setText(retryText);
    // Only a minimum, so a longer translated caption can widen the button.
    m_retryBtn->setMinimumWidth(96);
    m_retryBtn->setFixedHeight(26);
    m_retryBtn->setBackgroundColor(QColor("#3FB4EC"));
    m_retryBtn->setTextColor(QColor(Qt::white));
    layout->addWidget(m_retryBtn, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void FailureRetryView::setText(const QString& text)
{
    m_text->setText(text);
}

QString FailureRetryView::text() const
{
    return m_text->text();
}
