/*
 * Lays out the about page from the logo down to the web site link and opens the two links. The
 * constructor runs initView before initConnect, because the connections need the buttons to exist.
 * The policy address is worked out at each click, while the site address is a constant.
 */
#include "AboutView.h"

#include "BasicPushButton.h"
#include "IconLabel.h"
#include "ResUtils.h"
#include "UrlSeam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A push button dressed as a link. Auto-default is switched off so that Enter does not press it
// when the view stands in a dialog.
BasicPushButton* makeLink(const QString& text, QWidget* parent)
{
    auto* button = new BasicPushButton(parent);
    button->setTextColor(Color3);
    button->setFontSize(20);
    button->setMaskColor(QColor(QStringLiteral("#000000")), 0);
    button->setText(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The row has no parent here; initView hands it to the main layout with addLayout, which then owns
// it.
QHBoxLayout* centredRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->setAlignment(Qt::AlignCenter);
    return row;
}

} // namespace

AboutView::AboutView(QWidget* parent) : QFrame(parent)
{
    initView();
    initConnect();
}

QUrl AboutView::policyUrl(int language)
{
    QString path;
    // Languages 2 and 3 have pages of their own and every other value, 0 and 1 included, gets the
    // default page. The paths start with a slash because kWebServer ends without one: language 1
    // gives kWebServer followed by "/wap/agreement/windows.html".
    switch (language) {
    case 2:
        path = QStringLiteral("/wap/agreement/windwosEN.html");
        break;
    case 3:
        path = QStringLiteral("/wap/agreement/windwosZH-TW.html");
        break;
    default:
        path = QStringLiteral("/wap/agreement/windows.html");
        break;
    }
    return QUrl(QString::fromLatin1(kWebServer) + path);
}

void AboutView::initView()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignCenter);
    // The stretches 5, 1 and 4 share out the spare height in ten parts: of 500 px, 250 go above
    // the logo, 50 between title and policy link, and 200 below the last row.
    layout->addStretch(5);

    m_logo = new IconLabel(QString(), this);
    m_logo->setFixedSize(192, 192);
    m_logo->setIcon(QStringLiteral("app_logo"), QSize(192, 192));
    layout->addWidget(m_logo, 0, Qt::AlignCenter);

    auto* titleRow = centredRow();
    m_titleLabel = new QLabel(tr("article_title_wardeye_cloud_platform"), this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setWeight(75);
    titleFont.setPixelSize(20);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:#000000;}"));
    m_versionLabel = new QLabel(QString::fromLatin1(kVersionText), this);
    m_versionLabel->setStyleSheet(QStringLiteral("QLabel{color:#999999;}"));
    titleRow->addWidget(m_titleLabel);
    // Aligned to the bottom, so that the version stands at the foot of the title and not at
    // mid-height.
    titleRow->addWidget(m_versionLabel, 0, Qt::AlignBottom);
    layout->addLayout(titleRow);
    layout->addStretch(1);

    auto* policyRow = centredRow();
    m_policyBtn = makeLink(tr("btn_link_text_wardeye_privacy_policy"), this);
    policyRow->addWidget(m_policyBtn);
    layout->addLayout(policyRow);

    auto* siteRow = centredRow();
    auto* company = new QLabel(tr("text_dravik_communication"), this);
    company->setStyleSheet(QStringLiteral("QLabel{color:#666666;}"));
    m_serverBtn = makeLink(QString::fromLatin1(kWebSite), this);
    siteRow->addWidget(company);
    siteRow->addWidget(m_serverBtn);
    layout->addLayout(siteRow);
    layout->addStretch(4);
}

void AboutView::initConnect()
{
    connect(m_policyBtn, &QPushButton::clicked, this, &AboutView::onPolicyBtnClicked);
    connect(m_serverBtn, &QPushButton::clicked, this, &AboutView::onServerBtnClicked);
}

void AboutView::onPolicyBtnClicked()
{
    // The language is asked for at the click, not kept from construction.
    UrlSeam::openUrl(policyUrl(ResUtils::getSystemLanguage()));
}

void AboutView::onServerBtnClicked()
{
    UrlSeam::openUrl(QUrl(QString::fromLatin1(kWebSite)));
}

void AboutView::onAgreedBtnClicked() {}
