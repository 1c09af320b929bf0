#include "TalkingWidget.h"

#include "IconLabel.h"
#include "ResUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

TalkingWidget::TalkingWidget(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    auto* icon = new IconLabel(QString(), this);
    icon->setFixedSize(18, 18);
    icon->setPixmap(ResUtils::getIconPixmap(QStringLiteral("play_talking"), Normal)
                        .scaled(18, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_textLabel = new QLabel(this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(m_textLabel);
    setStyleSheet(QStringLiteral("QFrame{border-radius:4px;background-color:rgba(0, 0, 0, 0.6);}"
                                 "QLabel{background:transparent}"));
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#FFFFFF}"));
    m_textLabel->setText(tr("text_intercom"));
    resize(84, 36);
}

void TalkingWidget::setText(const QString& text)
{
    m_textLabel->setText(text);
    // The label's style sheet sets its font; make sure it is in force.
    m_textLabel->ensurePolished();
    const int need = QFontMetrics(m_textLabel->font()).boundingRect(text).width() + 40;
    if (need > width())
        setFixedWidth(need);
}

QString TalkingWidget::text() const
{
    return m_textLabel->text();
}
