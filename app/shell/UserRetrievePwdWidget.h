// Stand-in until the page is built.
#pragma once

#include <QWidget>

class UserRetrievePwdWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserRetrievePwdWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    void initData() {}

signals:
    void sendAccountLogin();
};
