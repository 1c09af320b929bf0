#include "AccountSharingItemWidget.h"

#include "IconButton.h"
#include "IconLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

AccountSharingItemWidget::AccountSharingItemWidget(const QString& accountName, const QString& userId, QWidget* parent)
    : BaseListViewItemWidget(parent), m_userId(userId), m_accountName(accountName)
{
    setFixedHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 10, 0);
    layout->setSpacing(10);

    auto* avatar = new IconLabel(QStringLiteral("user_default_avatar"), this);
    avatar->setFixedSize(40, 40);
    avatar->setIconSize(40, 40);
    layout->addWidget(avatar);

    // The name comes from the cloud: shown as plain text, never as markup.
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("accountName"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_nameLabel->setMinimumWidth(1);
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The tool tip holds the whole name; it is rich text of the escaped name,
    // as a tool tip that looks like markup would be rendered as such.
    m_nameLabel->setToolTip(QStringLiteral("<qt>%1</qt>").arg(accountName.toHtmlEscaped()));
    m_nameLabel->installEventFilter(this);
    layout->addWidget(m_nameLabel, 1);

    m_closeBtn = new IconButton(QStringLiteral("close_sharing"), this);
    m_closeBtn->setFixedSize(26, 26);
    m_closeBtn->setIconSize(24, 24);
    m_closeBtn->setAutoDefault(false);
    layout->addWidget(m_closeBtn);
    connect(m_closeBtn, &QPushButton::clicked, this, &AccountSharingItemWidget::onCloseBtnClicked);

    elideName();
    updateStyle();
}

void AccountSharingItemWidget::onCloseBtnClicked()
{
    emit sendClosed(m_userId);
}

void AccountSharingItemWidget::updateStyle()
{
    // The first two hex digits are the alpha.
    setStyleSheet(m_hovered ? QStringLiteral(".AccountSharingItemWidget{background:#255A80E5;border-radius:4px}"
                                             "QLabel{background:transparent}")
                            : QStringLiteral(".AccountSharingItemWidget{background:#25999999;border-radius:4px}"
                                             "QLabel{background:transparent}"));
}

bool AccountSharingItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The label's own size, once the layout has given it (the row's resize
    // comes before the layout places the label), and its font once the
    // style sheet has set it (when the row is first shown).
    if (watched == m_nameLabel
        && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
        elideName();
    return BaseListViewItemWidget::eventFilter(watched, event);
}

void AccountSharingItemWidget::elideName()
{
    const int room = m_nameLabel->width();
    m_nameLabel->setText(room > 1 ? elided(m_accountName, m_nameLabel->fontMetrics(), room) : m_accountName);
}

QString AccountSharingItemWidget::elided(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The longest head that fits with the ellipsis, by halving.
    int fits = 0;
    int over = text.size();
    while (over - fits > 1) {
        const int middle = (fits + over) / 2;
        if (metrics.horizontalAdvance(text.left(middle) + ellipsis) <= room)
            fits = middle;
        else
            over = middle;
    }
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return text.left(fits).trimmed() + ellipsis;
}
