#pragma once

#include <QFrame>
#include <QUrl>

class BasicPushButton;
class IconLabel;
class QLabel;

// The about view of the system page: logo, title and version, the link to
// the privacy policy in the user-interface language, and the link to our
// web site. Both links open in the system browser (UrlSeam). GUI thread
// only.
class AboutView : public QFrame
{
    Q_OBJECT

public:
    // The version shown, the same in every language.
    static constexpr const char* kVersionText = "v2.2.2.1";
    // The web server that serves the policy pages, and the web site.
    static constexpr const char* kWebServer = "https://web.wardeye.example";
    static constexpr const char* kWebSite = "https://www.wardeye.example";

    explicit AboutView(QWidget* parent = nullptr);

    // The policy page for an effective language (1 simplified Chinese, 2
    // English, 3 traditional Chinese; anything else reads as 1).
    static QUrl policyUrl(int language);

    BasicPushButton* policyButton() const { return m_policyBtn; }
    BasicPushButton* serverButton() const { return m_serverBtn; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }

public slots:
    // Opens policyUrl(ResUtils::getSystemLanguage()).
    void onPolicyBtnClicked();
    void onServerBtnClicked();
    // Kept for a future consent link; does nothing.
    void onAgreedBtnClicked();

private:
    void initView();
    void initConnect();

    IconLabel* m_logo = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    BasicPushButton* m_policyBtn = nullptr;
    BasicPushButton* m_serverBtn = nullptr;
};
