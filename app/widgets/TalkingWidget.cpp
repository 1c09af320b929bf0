#include "TalkingWidget.h"

#include "AppLook.h"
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
    resize(84, 36);
    // Through setText: the badge widens to its text in every language.
    setText(tr("text_intercom"));
}

void TalkingWidget::setText(const QString& text)
{
    m_textLabel->setText(text);
    // The label's style sheet sets its font; make sure it is in force.
    m_textLabel->ensurePolished();
    // The margins (8 + 8), the icon (18) and the spacing (6).
    const int need = AppLook::textWidth(QFontMetrics(m_textLabel->font()), text) + 40;
    if (need > width())
        setFixedWidth(need);
}

QString TalkingWidget::text() const
{
    return m_textLabel->text();
}
